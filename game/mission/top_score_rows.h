#pragma once
// The server's answer to the top-score requests: rows joined by ";", each row "score$name$userId".
// A row without exactly these three fields (a name holding "$" or ";" splits differently) is
// skipped and the rest are kept, so one odd name never empties everybody's list.

#include <string>
#include <string_view>
#include <vector>

struct TopScoreRow {
  std::string score;
  std::string playerName;  // another player's name: shown as plain text only
  std::string userId;
};

std::vector<TopScoreRow> parseTopScoreRows(std::string_view answer);
