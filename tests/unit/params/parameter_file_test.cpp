/*
 * Checks the parameter file from its bytes up to its use with a controller. The codec tests fix a
 * 258-byte layout: 64 words with the high byte first, then axis words with the low byte first,
 * then map cells and band values of one byte each. The disk tests save and read such files under a
 * dated name. The last group loads a file into a simulated controller or only shows it, and uses a
 * shared log and the recorded frames to check what happened and in which order.
 */
#include "params/parameter_file.h"

#include "transfer_rig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace orventa;
using namespace orventa::params;
using namespace orventa::params::test;
namespace fs = std::filesystem;

namespace {

// The high byte of each word is its index and the low byte is 7, so a misplaced word or a swapped
// byte pair shows at once: word 5 is 0x0507. The largest, 0x3F07, stays below 0x8000, so signed
// words keep a positive value unless set otherwise below.
TParameterImage sampleImage() {
    TParameterImage image;
    for (int i = 0; i < kParameterWordCount; ++i)
        image[i] = 0x0100 * i + 7;
    image[0] = kProgrammedMarker;
    image[48] = -20;
    // Word 47 gets the same 16 bits as the -20 in word 48. One is unsigned and the other signed,
    // so decoding has to tell them apart by index.
    image[47] = 0xFFEC;
    image[3] = -921;
    return image;
}

TMapPayload sampleMaps() {
    TMapPayload maps;
    for (int k = 0; k < kAxisWordCount; ++k)
        maps.AxisWords[k] = static_cast<std::uint16_t>(1000 * k + 3);
    maps.AxisWords[0] = 4608;
    for (int c = 0; c < kMapCellCount; ++c)
        maps.Cells[c] = static_cast<std::uint8_t>(75 + c % 76);
    for (int b = 0; b < kBandCount; ++b)
        maps.Bands[b] = static_cast<std::uint8_t>(100 + b);
    return maps;
}

// Gives a test its own folder and deletes it at the end. The name uses the running test, and
// current_test_info() is null outside one, so create it only inside a test or as a fixture member.
struct TempFolder {
    fs::path path;
    TempFolder() {
        path = fs::temp_directory_path() /
               ("orventa_params_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run may have left, so tests for missing files start from an empty
        // folder.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    void write(const fs::path &name, std::size_t size, std::uint8_t fill = 0x11) const {
        // Binary mode keeps the size exact, and the temporary stream closes at the end of the
        // statement, so the file is complete when write returns.
        std::ofstream(path / name, std::ios::binary) << std::string(size, static_cast<char>(fill));
    }
};

} // namespace

// The parts start at bytes 0, 128, 162 and 246. With 84 cells and 12 bands the sum is 128 + 34 +
// 84 + 12 = 258.
TEST(ParameterFileCodec, LayoutAndByteOrders) {
    const auto bytes = EncodeParameterFile(sampleImage(), sampleMaps());
    ASSERT_EQ(bytes.size(), 258u);
    EXPECT_EQ(bytes[0], 0xAA);
    EXPECT_EQ(bytes[1], 0xAA);
    EXPECT_EQ(bytes[2 * 5], 0x05); // high byte first
    EXPECT_EQ(bytes[2 * 5 + 1], 0x07);
    EXPECT_EQ(bytes[2 * 48], 0xFF);
    EXPECT_EQ(bytes[2 * 48 + 1], 0xEC);
    EXPECT_EQ(bytes[128], 0x00); // axis word 0 = 4608, low byte first
    EXPECT_EQ(bytes[129], 0x12);
    // 1003 is 0x03EB, so 0xEB comes first and 0x03 second, the reverse of the parameter words
    // above.
    EXPECT_EQ(bytes[130], 1003 & 0xFF);
    EXPECT_EQ(bytes[131], 1003 >> 8);
    const auto maps = sampleMaps();
    // Cells are stored row by row with seven columns: column 3 of row 5 is cell 5 * 7 + 3 = 38, at
    // byte 200.
    EXPECT_EQ(bytes[162 + 3 + 7 * 5], maps.Cells[5 * 7 + 3]); // column 3, row 5
    EXPECT_EQ(bytes[245], maps.Cells[83]);
    EXPECT_EQ(bytes[246], 100);
    EXPECT_EQ(bytes[257], 111);
}

TEST(ParameterFileCodec, DecodeSignExtendsOnlyTheSignedWords) {
    const auto decoded = DecodeParameterFile(EncodeParameterFile(sampleImage(), sampleMaps()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Image, sampleImage());
    EXPECT_EQ(decoded->Maps, sampleMaps());
    EXPECT_EQ(decoded->Image[48], -20);
    EXPECT_EQ(decoded->Image[47], 65516);
    EXPECT_EQ(decoded->Image[3], -921);

    TParameterImage wide;
    wide[34] = 70000; // only the low 16 bits are kept
    // 70000 does not fit in two bytes. Its low 16 bits are 4464, and that is what comes back.
    EXPECT_EQ(DecodeParameterFile(EncodeParameterFile(wide, {}))->Image[34], 70000 - 65536);
}

TEST(ParameterFileCodec, ShortInputIsNoParameterFileLongerInputIsCut) {
    // One byte less than the layout needs.
    std::vector<std::uint8_t> bytes(257, 0xFF);
    EXPECT_FALSE(DecodeParameterFile(bytes));
    EXPECT_FALSE(DecodeParameterFile({}));
    bytes.resize(300, 0xFF);
    const auto decoded = DecodeParameterFile(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Image[5], -1);
    EXPECT_EQ(decoded->Image[6], 65535);
    // Band 11 is byte 257, the last one used. The 42 bytes after it are ignored.
    EXPECT_EQ(decoded->Maps.Bands[11], 0xFF);
}

TEST(ParameterFileName, DateIsAppendedAndMadeSafe) {
    // The date goes straight after the extension with no separator, so the saved name no longer
    // ends in .secp.
    EXPECT_EQ(DatedParameterFileName("parametry/auto1.secp", "2005-03-07"),
              fs::path("parametry/auto1.secp2005-03-07"));
    EXPECT_EQ(FileSafeDate("07/03/2005"), "07-03-2005");
    EXPECT_EQ(FileSafeDate("07.03.2005"), "07.03.2005");
    // Characters that a file name may not hold on Windows, and the tab, each become one dash. Dots
    // are kept, as the line above shows.
    EXPECT_EQ(FileSafeDate("a\\b:c*d?e\"f<g>h|i\tj"), "a-b-c-d-e-f-g-h-i-j");
    EXPECT_EQ(WithParameterExtension("auto1"), fs::path("auto1.secp"));
    EXPECT_EQ(WithParameterExtension("auto1.txt"), fs::path("auto1.txt"));
    // The text depends on the locale of the machine, so only its presence can be checked.
    EXPECT_FALSE(LocaleShortDate(1110153600).empty()); // 7 March 2005
}

TEST(ParameterFileDisk, SaveLandsInTheChosenFolderEvenWithSlashesInTheDate) {
    TempFolder dir;
    const auto folder = EnsureParameterFolder(dir.path);
    ASSERT_TRUE(folder);
    EXPECT_TRUE(fs::is_directory(dir.path / "parametry"));
    EXPECT_EQ(EnsureParameterFolder(dir.path), folder); // already there

    // Left as they are, the slashes would be read as folder separators and the save would aim at
    // folders that do not exist.
    ASSERT_EQ(SaveParameterFile(*folder / "auto1.secp", "07/03/05", sampleImage(), sampleMaps()),
              FileStatus::Ok);
    const fs::path saved = *folder / "auto1.secp07-03-05";
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(fs::file_size(saved), 258u);
    const auto back = ReadParameterFile(saved);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Image, sampleImage());
    EXPECT_EQ(back->Maps, sampleMaps());

    // Same name, same day: replaced.
    TParameterImage other;
    ASSERT_EQ(SaveParameterFile(*folder / "auto1.secp", "07/03/05", other, {}), FileStatus::Ok);
    EXPECT_EQ(ReadParameterFile(saved)->Image, other);
    // An unchanged size shows that the second save replaced the file and did not append to it.
    EXPECT_EQ(fs::file_size(saved), 258u);
}

TEST(ParameterFileDisk, FailedSaveIsReported) {
    TempFolder dir;
    // A missing parent folder is an error and is not created by the save.
    EXPECT_EQ(SaveParameterFile(dir.path / "missing" / "a.secp", "x", {}, {}), FileStatus::FileError);
    fs::create_directory(dir.path / "a.secpx");
    EXPECT_EQ(SaveParameterFile(dir.path / "a.secp", "x", {}, {}),
              FileStatus::FileError); // a folder of that name
}

namespace {
// Joins a temporary folder, a simulated controller and recorders for the steps and maps, which
// share one log so that their order can be compared. The context refers to the other members, so
// it must stay declared after them.
struct LoadIntoControllerTest : ::testing::Test {
    TempFolder dir;
    TransferRig rig;
    TParameterImage image;
    std::vector<std::string> log;
    RecordingSteps steps{log};
    RecordingMaps maps{log};
    TTransferContext context{rig.link, image, steps, maps, [this](text::MessageKey, text::MessageKey) {
                                 log.push_back("ask");
                                 return false;
                             }};
    LoadIntoControllerTest() {
        maps.port = &rig.port;
        // Recognisable starting values: a test that expects no change can tell them from anything
        // a file would bring.
        for (int i = 0; i < 64; ++i)
            image[i] = 5;
        maps.maps.Bands[0] = 42;
    }
};
} // namespace

TEST_F(LoadIntoControllerTest, BadFilesChangeNothing) {
    dir.write("short.secp", 257);
    dir.write("empty.secp", 0);
    fs::create_directory(dir.path / "folder.secp");
    // All four are refused before any step, map call or frame. Loading and viewing are both tried,
    // since they must share this rule.
    for (const char *name : {"short.secp", "empty.secp", "missing.secp", "folder.secp"}) {
        EXPECT_EQ(LoadParameterFileIntoController(dir.path / name, context), FileStatus::FileError) << name;
        EXPECT_EQ(ViewParameterFile(dir.path / name, image, steps, maps), FileStatus::FileError) << name;
    }
    EXPECT_TRUE(rig.frames().empty());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(image[10], 5);
    EXPECT_EQ(maps.maps.Bands[0], 42);
}

TEST_F(LoadIntoControllerTest, ProgramsTheControllerMapsFirstThenTheTableThenReadsBack) {
    const auto bytes = EncodeParameterFile(sampleImage(), sampleMaps());
    // The stream closes at the end of this statement, before the load opens the same file.
    std::ofstream(dir.path / "car.secp", std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    // Prepares what the controller will answer when it is read back, so that the image compared at
    // the end comes from these replies.
    for (int i = 0; i < 64; ++i)
        rig.table[i] = sampleImage().WireWord(i);

    ASSERT_EQ(LoadParameterFileIntoController(dir.path / "car.secp", context), FileStatus::Ok);
    std::vector<std::string> expected = {"maps load", "maps write",   "status Param.", "show1",
                                         "maps read", "factory data", "bar scale",     "show2",
                                         "car data",  "show3",        "car check"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(maps.maps, sampleMaps());
    EXPECT_EQ(maps.framesAtCall[1], 0u); // the maps go out before the table
    const auto f = rig.frames();
    // Three frames for each of the 64 words written, then one request for each word read back.
    ASSERT_EQ(f.size(), 192u + 64u);
    // Every word goes out as the file holds it, working time included; word 0 as the marker.
    const auto e = rig.frames("E");
    for (int g = 0; g < 64; ++g) {
        const int i = 63 - g;
        EXPECT_EQ(e[g].p1, i);
        EXPECT_EQ(e[g].value(), i == 0 ? 43690 : sampleImage().WireWord(i)) << i;
    }
    EXPECT_EQ(f[192].letter, 'd');
    EXPECT_EQ(image, sampleImage()); // as read back
}

TEST_F(LoadIntoControllerTest, ViewingShowsTheFileAndSendsNothing) {
    auto fileImage = sampleImage();
    // Bits are chosen that the form would not hold by itself, so an image rebuilt from the pages
    // instead of the file would differ.
    fileImage[22] = 0x0A90; // injector type 9, reserve type 2, flags differing from the pages
    const auto bytes = EncodeParameterFile(fileImage, sampleMaps());
    std::vector<std::uint8_t> longer(bytes.begin(), bytes.end());
    // The extra bytes have no effect on viewing either.
    longer.resize(400, 0x33);
    std::ofstream(dir.path / "view.secp", std::ios::binary)
        .write(reinterpret_cast<const char *>(longer.data()), longer.size());

    ASSERT_EQ(ViewParameterFile(dir.path / "view.secp", image, steps, maps), FileStatus::Ok);
    EXPECT_EQ(image, fileImage);
    EXPECT_EQ(maps.maps, sampleMaps());
    EXPECT_TRUE(rig.frames().empty());
    // There is no "maps write", no "maps read" and no car data step here: viewing fills the pages
    // from the file without the controller.
    const std::vector<std::string> expected = {"maps load",    "show1",         "status Mapa 1",
                                               "grid headers", "status Mapa 2", "injection page",
                                               "show2",        "show3"};
    EXPECT_EQ(log, expected);
}
