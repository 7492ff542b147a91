// Runs the request fuzz case over the checked-in corpus and over mutations of it, without
// libFuzzer (which needs clang): every input must be answered without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "server/fuzz/FuzzRequest.h"

namespace bulwark::service::test {
namespace {

// Reads the files in binary mode, so their bytes arrive unchanged. The order of directory_iterator
// is unspecified, so the same seed may pick different inputs on another file system.
std::vector<std::string> Corpus() {
    std::vector<std::string> inputs;
    for (auto& entry : std::filesystem::directory_iterator(BULWARK_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        inputs.push_back(text.str());
    }
    return inputs;
}

void Feed(const std::string& input) {
    EXPECT_EQ(FuzzRequest(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), 0);
}

TEST(FuzzCorpusTest, EveryCorpusInputIsHandled) {
    auto corpus = Corpus();
    // Keeps the test from passing without having fed anything when the folder is nearly empty.
    ASSERT_GE(corpus.size(), 5u);
    for (const auto& input : corpus)
        Feed(input);
}

TEST(FuzzCorpusTest, MutatedInputsAreHandled) {
    auto corpus = Corpus();
    // A fixed seed repeats the same sequence of edits on each run, given the same corpus order.
    std::mt19937 random(1234);
    const std::string interesting = "{}[]\":,\\/%$?&=\n\x00\xff\xc3\xe2\x80\x8b 0-9eE.+";
    for (int round = 0; round < 4000; ++round) {
        std::string input = corpus[random() % corpus.size()];
        int edits = 1 + static_cast<int>(random() % 6);
        // An erase can empty the input; the loop then stops, because the modulo by its size would
        // divide by zero.
        for (int e = 0; e < edits && !input.empty(); ++e) {
            std::size_t at = random() % input.size();
            switch (random() % 4) {
                case 0:
                    input[at] = interesting[random() % interesting.size()];
                    break;
                case 1:
                    input.insert(at, 1, interesting[random() % interesting.size()]);
                    break;
                case 2:
                    // Removes one to four bytes; erase stops at the end of the string by itself.
                    input.erase(at, 1 + random() % 4);
                    break;
                default:
                    // Repeats up to 15 bytes in place. substr returns a copy, so inserting into
                    // the same string is sound.
                    input.insert(at, input.substr(at, random() % 16));
                    break;
            }
        }
        Feed(input);
    }
}

}  // namespace
}  // namespace bulwark::service::test
