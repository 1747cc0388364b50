/*
 * Resets the global state; these values must match the initialisers in the header.
 */
#include "game/app/data_manager.h"

namespace grimzel {

void DataManager::RestoreLaunchValues() {
  nbSwipesNeededToVote = 10;
  swipeCounter = 0;
  SaveVersion = 0;
  FxOn = false;
  MusicOn = false;
  Language = LangToChoose::English;
  appAlreadyRated = false;
}

}  // namespace grimzel
