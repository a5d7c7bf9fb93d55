// The one record of the whole game. main owns the single instance and every
// step takes it by reference, so a test starts from a fresh one in one line.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/mode.h"
#include "core/records.h"

struct GameState {
  // Fixed at start-up.
  std::string programDir;  // the program's folder, up to its last separator
  float degToRad = 0;
  int screenW = 0, screenH = 0;
  int timeStep = 0;
  float textScale = 0;
  int maxWeapon = 0;

  // Configuration ("TXT\konfig.txt").
  int framesPerKm = 0;
  int actionOdds = 0;  // 14 hard, 20 medium, 30 easy
  int particleDensity = 0;
  int soundOn = 0;
  int startLevel = 0;

  // Modes and frame counters.
  Mode mode = Mode::Menu;    // changed only by the transitions in core/mode.h
  Pause pause = Pause::Off;  // likewise; only a game in play is ever paused
  int blinkCounter = 0;
  int spinAngle = 0;

  // The journey.
  int km = 0;
  int kmFrame = 0;
  std::array<std::string, 23> levelLanes{};  // lanes 1..22; [0] unused
  int starKind = 0;
  std::string starDensity;
  int titleCode = 0;
  int titleTimer = 0;
  int levelCursor = 0;
  float speed = 0;

  // Ship and score.
  int cursorX = 0, cursorY = 0;
  int weapon = 0;
  int spread = 0;
  int fireRate = 0;
  int fireCounter = 0;
  int ringBomb = 0;
  int shield = 0;
  int invulnerability = 0;
  int points = 0;
  std::string playerName;

  // Menu.
  int menuCode = 0;
  int menuItem = 0;
  int menuRowCount = 0;
  int previousMenuItem = 0;
  int menuClicked = 0;
  int menuButtonLatch = 0;

  // Intro.
  float logoZoom = 0;
  float logoZoomFactor = 0;
  int logoHoldCount = 0;

  // The lists.
  StarList starList;
  ObjectList objectList;
  ShotList shotList;
  PopupList popupList;
  ParticleList particleList;
  std::vector<KeyEntry> keyTable;

  // Set by the quit action (or a quit request from the platform); the frame
  // ends after the step that set it and the loop hands over to shutdown.
  bool quitRequested = false;
};
