/*
 * Checks that bytes decode to the right code points, that code points encode back, and that
 * neighbouring code points are grouped into clusters. Decoding and clustering run from case tables
 * through parameterised tests, while the encoder test compares directly. A case's name becomes
 * part of the test's name, so within a table it must be unique and made of letters, digits or
 * underscores.
 */
#include "engine/text/utf8.h"

#include <gtest/gtest.h>

#include "engine/text/detail/clusters.h"

namespace gz {
namespace {

struct Utf8Case {
  const char* name;
  // Built from a C string, so a zero byte in a case would end the input there. Literals such as
  // "\xC3" "A" are split because the hex escape would otherwise swallow the A as another digit.
  std::string bytes;
  std::u32string expected;
};

class Utf8Decode : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decode, GivesTheCodePoints) { EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    ::testing::Values(
        Utf8Case{"Ascii", "Hi!", U"Hi!"},
        Utf8Case{"TwoBytes", "Gr\xC3\xB6\xC3\x9F" "e", U"Gr\u00F6\u00DFe"},
        Utf8Case{"ThreeBytes", "\xE2\x82\xAC", U"\u20AC"},
        Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        Utf8Case{"StrayContinuation", "a\x80" "b", U"a\uFFFD" "b"},
        Utf8Case{"TruncatedAtEnd", "a\xE2\x82", U"a\uFFFD"},
        Utf8Case{"MissingContinuationKeepsNextChar", "\xC3" "A", U"\uFFFD" "A"},
        Utf8Case{"Overlong", "\xC0\x80", U"\uFFFD"},
        Utf8Case{"Surrogate", "\xED\xA0\x80", U"\uFFFD"},
        Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD"},
        Utf8Case{"InvalidLeadByte", "\xFF" "x", U"\uFFFD" "x"}),
    [](const ::testing::TestParamInfo<Utf8Case>& p) { return std::string(p.param.name); });

TEST(Utf8, EncodeRoundTripsAndReplacesInvalidCodePoints) {
  const std::u32string text = U"\u00BFQu\u00E9? \u00AB\u00F1\u00BB \U0001F44D\U0001F3FD";
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
  // A surrogate and the first value past U+10FFFF have no UTF-8 form, so both come out as EF BF
  // BD, which is U+FFFD.
  EXPECT_EQ(EncodeUtf8(std::u32string(1, char32_t{0xD800})), "\xEF\xBF\xBD");
  EXPECT_EQ(EncodeUtf8(std::u32string(1, char32_t{0x110000})), "\xEF\xBF\xBD");
}

struct ClusterCase {
  const char* name;
  std::u32string text;
  // Lengths count code points: three people and two joiners make the family 5.
  std::vector<std::pair<size_t, bool>> clusters;  // length, emoji
};

class Clusters : public ::testing::TestWithParam<ClusterCase> {};

TEST_P(Clusters, GroupWhatReadsAsOneCharacter) {
  const auto got = detail::SegmentClusters(GetParam().text);
  // Stops on a mismatch, because the loop indexes the expected clusters by the position in the
  // result.
  ASSERT_EQ(got.size(), GetParam().clusters.size());
  // End of the previous cluster; the next must begin there, so gaps and overlaps fail.
  size_t at = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].begin, at) << i;
    EXPECT_EQ(got[i].end - got[i].begin, GetParam().clusters[i].first) << i;
    EXPECT_EQ(got[i].emoji, GetParam().clusters[i].second) << i;
    at = got[i].end;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Clusters,
    ::testing::Values(
        ClusterCase{"Letters", U"ab", {{1, false}, {1, false}}},
        ClusterCase{"Face", U"\U0001F600", {{1, true}}},
        ClusterCase{"HeartIsTextByDefault", U"\u2764", {{1, false}}},
        ClusterCase{"HeartWithSelector", U"\u2764\uFE0F", {{2, true}}},
        ClusterCase{"TextSelectorWins", U"\u26BD\uFE0E", {{2, false}}},
        ClusterCase{"SkinTone", U"\U0001F44D\U0001F3FD", {{2, true}}},
        ClusterCase{"TwoFlags", U"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", {{2, true}, {2, true}}},
        ClusterCase{"Family", U"\U0001F468\u200D\U0001F469\u200D\U0001F467", {{5, true}}},
        ClusterCase{"Keycap", U"1\uFE0F\u20E3", {{3, true}}},
        ClusterCase{"EmojiBetweenWords", U"a\U0001F600b", {{1, false}, {1, true}, {1, false}}}),
    [](const ::testing::TestParamInfo<ClusterCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace gz
