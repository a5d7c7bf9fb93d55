#pragma once
struct GameState;
void hoverMenu(GameState& g);
void handleMenuKeys(GameState& g);  // the quit action sets g.quitRequested
// The menu's background, from stars to HUD, drawn darkened between these two.
void veilMenuBackground(const GameState& g);
void drawMenuDimmer(const GameState& g);
// The rows the page offers and this frame's sparkles around the highlighted
// one; runs right before drawMenu.
void updateMenu(GameState& g);
void drawMenu(const GameState& g);  // page texts and pointer
