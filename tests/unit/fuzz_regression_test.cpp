// Every input kept under fixtures/fuzz/<target>/ (the fuzzers' seeds, and each input that once
// broke a reader) runs through the same entry the fuzz target runs, so a reader that breaks
// again fails here, in the normal and the sanitizer builds alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "../fuzz/fuzz_entries.h"

namespace fuzz {
// Names a target by its fuzzer in test listings.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }
}  // namespace fuzz

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzRegressionTest : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzRegressionTest, EveryKeptInputPasses) {
    const fuzz::Target& target = GetParam();
    const fs::path dir = fs::path(KELPO_FIXTURES_DIR) / "fuzz" / target.name;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << "no inputs in " << dir;

    fuzz::Session session;
    for (const fs::path& input : inputs) {
        const std::vector<uint8_t> bytes = ReadBytes(input);
        EXPECT_EQ(target.run(session, bytes.data(), bytes.size()), "") << input.filename();
    }
    // The empty input is every reader's first edge case and needs no file of its own.
    EXPECT_EQ(target.run(session, nullptr, 0), "") << "the empty input";
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegressionTest, ::testing::ValuesIn(fuzz::Targets),
                         [](const ::testing::TestParamInfo<fuzz::Target>& p) { return std::string(p.param.name); });

}  // namespace
