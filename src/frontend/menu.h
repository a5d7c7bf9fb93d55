#pragma once
struct GameState;
void hoverMenu(GameState& g);
void handleMenuKeys(GameState& g);  // the quit action sets g.quitRequested
void drawMenuDimmer(const GameState& g);
void drawMenu(GameState& g);  // page, sparkles and pointer
