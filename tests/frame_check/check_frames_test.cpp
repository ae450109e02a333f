// check_frames over folders of 24 fit frames that each case then spoils.
#include "frame_check.hpp"
#include "jpeg_fixture.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Frames 1 to 24 are written, and check_frames is told to look for that many.
constexpr int k_count = 24;

// The ASSERT leaves only this helper; the caller goes on, but the test is still marked as failed.
void write_file(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// Names are not padded (7.jpg, not 07.jpg), and the zero_padded_names case depends on this.
fs::path frame_path(const fs::path& dir, int number) { return dir / (std::to_string(number) + ".jpg"); }

// Every frame gets the same bytes from valid_frame, so the folder passes until a case spoils it.
void write_all_frames(const fs::path& dir) {
    for (int number = 1; number <= k_count; ++number) {
        write_file(frame_path(dir, number), valid_frame());
    }
}

// The lines check_frames should give, in order: "<dir>/<n>.jpg: <fault>" for each
// pair, or "<dir>: <fault>" when the fault is the folder's own.
struct Expected {
    // When whole_folder is set, each line names the folder itself and the frame number in the pair
    // is ignored; no_folder passes 0.
    bool whole_folder = false;
    std::vector<std::pair<int, std::string>> frames;
};

struct FolderCase {
    const char* name;
    std::function<void(const fs::path&)> spoil;  // given a folder holding 24 fit frames
    Expected expected;
};

// Lets gtest print a failing parameter by its name instead of by its bytes.
std::ostream& operator<<(std::ostream& out, const FolderCase& c) { return out << c.name; }

const std::vector<FolderCase> folder_cases = {
    {"all_fit", [](const fs::path&) {}, {}},
    {"others_files_ignored",
     [](const fs::path& dir) {
         // Neither file is among 1.jpg to 24.jpg, so both are expected to be ignored even though
         // 25.jpg is not a JPEG.
         write_file(dir / "25.jpg", {0x00});
         write_file(dir / "notes.txt", {'h', 'i'});
     },
     {}},
    {"frame_7_missing", [](const fs::path& dir) { fs::remove(frame_path(dir, 7)); }, {false, {{7, "missing"}}}},
    {"frame_12_bad_not_2",
     [](const fs::path& dir) {
         Bytes jpeg = valid_frame();
         // A single zero byte after the end-of-image marker is enough to reject the frame.
         jpeg.push_back(0x00);
         write_file(frame_path(dir, 12), jpeg);
     },
     {false, {{12, "1 byte after the end-of-image marker"}}}},
    {"zero_padded_names",
     [](const fs::path& dir) {
         // After renaming, 1.jpg to 9.jpg are gone, so each is reported missing; 01.jpg to 09.jpg
         // are not taken in their place.
         for (int number = 1; number <= 9; ++number) {
             fs::rename(frame_path(dir, number), dir / ("0" + std::to_string(number) + ".jpg"));
         }
     },
     {false,
      {{1, "missing"},
       {2, "missing"},
       {3, "missing"},
       {4, "missing"},
       {5, "missing"},
       {6, "missing"},
       {7, "missing"},
       {8, "missing"},
       {9, "missing"}}}},
    {"faults_in_number_order",
     [](const fs::path& dir) {
         // The three faults are of different kinds, but the expected lines follow frame numbers 3,
         // 10 and 24 in order.
         fs::remove(frame_path(dir, 3));
         write_file(frame_path(dir, 10), encode_jpeg({.components = 1}));
         write_file(frame_path(dir, 24), encode_jpeg({.width = 640, .height = 480}));
     },
     {false, {{3, "missing"}, {10, "not three components (1)"}, {24, "not 1000x600 (640x480)"}}}},
    {"frame_is_a_folder",
     [](const fs::path& dir) {
         fs::remove(frame_path(dir, 5));
         // A folder named 5.jpg has to give "not a file", not "missing".
         fs::create_directory(frame_path(dir, 5));
     },
     {false, {{5, "not a file"}}}},
    {"empty_frame",
     [](const fs::path& dir) { write_file(frame_path(dir, 1), {}); },
     {false, {{1, "not a JPEG (no start-of-image marker)"}}}},
    {"no_folder", [](const fs::path& dir) { fs::remove_all(dir); }, {true, {{0, "no such folder"}}}},
};

class CheckFrames : public testing::TestWithParam<FolderCase> {};

TEST_P(CheckFrames, ReportsEachFaultyFrameOnItsOwnLine) {
    TempFolder folder;
    write_all_frames(folder.path());
    // Spoiling comes after the fit frames are written, so each case differs from all_fit by
    // exactly its own change.
    GetParam().spoil(folder.path());

    std::vector<std::string> expected;
    for (const auto& [number, fault] : GetParam().expected.frames) {
        // For example, frame 7 in folder /tmp/f gives "/tmp/f/7.jpg: missing", and no_folder gives
        // "/tmp/f: no such folder".
        const auto named = GetParam().expected.whole_folder ? folder.path() : frame_path(folder.path(), number);
        expected.push_back(named.string() + ": " + fault);
    }
    // An empty vector, as in all_fit, means every frame passed.
    EXPECT_EQ(check_frames(folder.path(), k_count), expected);
}

// gtest accepts only letters, digits and underscores in test names, which is why the case names
// are written with underscores.
INSTANTIATE_TEST_SUITE_P(Folders, CheckFrames, testing::ValuesIn(folder_cases),
                         [](const testing::TestParamInfo<FolderCase>& test) { return std::string(test.param.name); });

}  // namespace
