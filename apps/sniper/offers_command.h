#pragma once
// The designers' view of the generator: `sniper offers [--seed N] [--count N] [--sampler
// literal|fast]` prints the generated offers as JSON lines, one offer per line.

#include <iosfwd>
#include <string>
#include <vector>

#include "game/mission/mision_info_sc.h"

// args are the words after "offers". Without --seed the shared random source is used as it
// stands. Returns the process exit code: 0, or 2 with a one-line reason on err for a bad option.
int runOffersCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const MissionTextures& missionImages = {});

// One offer as a JSON object keyed by the record's own field names, plus "dificulty", the summed
// difficulty with the night bonus that the band test used.
std::string offerJsonLine(const MisionInfoSc& offer);
