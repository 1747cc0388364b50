#pragma once
// Runs a parameterised suite once for each character, each case named after its id:
//   class Backdrop : public ::testing::TestWithParam<const CharacterDef*> {};
//   TEST_P(Backdrop, ...) { ... GetParam()->colours ... }
//   GRIMZEL_FOR_EVERY_CHARACTER(Backdrop);

#include <gtest/gtest.h>

#include <string>

#include "content/characters/character_list.h"

namespace grimzel::test {

inline std::string CharacterCaseName(const ::testing::TestParamInfo<const CharacterDef*>& info) {
  return info.param->id;
}

}  // namespace grimzel::test

#define GRIMZEL_FOR_EVERY_CHARACTER(fixture)                                                     \
  INSTANTIATE_TEST_SUITE_P(                                                                      \
      Characters, fixture,                                                                       \
      ::testing::ValuesIn(::grimzel::AllCharacters().begin(), ::grimzel::AllCharacters().end()), \
      ::grimzel::test::CharacterCaseName)
