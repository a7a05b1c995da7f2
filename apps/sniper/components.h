#pragma once
// Every component type content files may name, from the engine and from the game.

void registerAllComponents();
