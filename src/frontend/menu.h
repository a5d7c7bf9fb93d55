#pragma once
struct GameState;
// A click lasts one frame, whatever the mode: this ends the last one.
void endMenuClick(GameState& g);
void hoverMenu(GameState& g);       // the pointer over the rows, in the menu
void handleMenuKeys(GameState& g);  // the quit action sets g.quitRequested
// The menu's background, from stars to HUD, drawn darkened between these two.
void veilMenuBackground(const GameState& g);
void drawMenuDimmer(const GameState& g);
// The rows the page offers and this frame's sparkles around the highlighted
// one; runs right before drawMenu.
void updateMenu(GameState& g);
void drawMenu(const GameState& g);  // page texts and pointer
