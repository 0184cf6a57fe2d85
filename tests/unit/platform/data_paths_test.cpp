/*
 * Checks where the program looks for its data files, the documents folder, and the places for
 * parameter files and its own files. The fixture builds a folder tree under a unique temporary
 * name and describes it in a TDataEnvironment, which the tests change and pass to the functions,
 * so the result does not hang on the real home folder. One test instead starts from the
 * environment of the running process, and therefore needs to be run from the build tree. Tables of
 * cases reset the files in each round before asking again.
 */
#include "platform/data_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace orventa::platform {
namespace {

namespace fs = std::filesystem;

// A throw-away folder tree standing for a home folder, an installed prefix, a build and a source tree.
class DataPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique ending over the six X in place, so it needs the string's own
        // writable buffer.
        std::string name = (fs::temp_directory_path() / "orventa-data-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        root = name;
        // The XDG fields are left unset here, so a test gets the default folders below Home unless
        // it fills them in.
        env.Home = root / "home";
        env.ExecutableFolder = root / "prefix" / "bin";
        env.BuildTree = root / "build";
        env.SourceTree = root / "src";
        for (const fs::path &p : {env.Home, env.ExecutableFolder, env.BuildTree, env.SourceTree / "lang"})
            fs::create_directories(p);
    }
    void TearDown() override { fs::remove_all(root); }

    // Creates the parent folders as needed, so a test can name a deep path directly. A second call
    // for the same file replaces its text.
    static void write(const fs::path &file, const std::string &text = "x") {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    fs::path userCopy() const { return env.Home / ".local/share/orventa"; }
    // The data folder is found from the program's place: prefix/bin leads to its sibling
    // prefix/share/orventa.
    fs::path installed() const { return root / "prefix/share/orventa"; }

    fs::path root;
    TDataEnvironment env;
};

TEST_F(DataPathsTest, UserCopyComesFirstThenTheInstalledDataThenTheSourceTreeOfABuild) {
    // With the program in build/apps/orventa, the sibling share folder is
    // build/apps/share/orventa, and being below the build tree also opens the way to the source
    // tree. All three sources are thus possible at once.
    env.ExecutableFolder = env.BuildTree / "apps" / "orventa"; // run from the build
    fs::create_directories(env.ExecutableFolder);
    const fs::path besideProgram = env.BuildTree / "apps/share/orventa";
    struct Case {
        bool user, beside, source;
        fs::path expected;
    };
    const Case cases[] = {
        {true, true, true, userCopy() / "help.txt"},
        {false, true, true, besideProgram / "help.txt"},
        {false, false, true, env.SourceTree / "lang/help.txt"}, // help.txt sits in lang/ of the source
        {false, false, false, {}},
    };
    // All three places are emptied in each round, since a file left from an earlier row would win
    // over the later ones and hide the order being tested.
    for (const Case &c : cases) {
        fs::remove_all(userCopy());
        fs::remove_all(besideProgram);
        fs::remove(env.SourceTree / "lang/help.txt");
        if (c.user)
            write(userCopy() / "help.txt");
        if (c.beside)
            write(besideProgram / "help.txt");
        if (c.source)
            write(env.SourceTree / "lang/help.txt");
        const auto found = FindDataFile("help.txt", env);
        // An absent result becomes an empty path, so the last row, where nothing exists, compares
        // like the others.
        EXPECT_EQ(found.value_or(fs::path{}), c.expected) << c.user << c.beside << c.source;
    }
}

TEST_F(DataPathsTest, InstalledProgramFindsItsDataUnderShareAndNeverReadsTheSourceTree) {
    // Both files do exist in the source tree, so the failed search below comes from the program's
    // folder, prefix/bin, lying outside the build tree.
    write(env.SourceTree / "lang/help.txt");
    write(env.SourceTree / "lang/polski.txt");
    EXPECT_FALSE(FindDataFile("help.txt", env)) << "the source tree is for programs run from the build";

    write(installed() / "help.txt");
    write(installed() / "lang/polski.txt");
    EXPECT_EQ(FindDataFile("help.txt", env).value_or(fs::path{}), installed() / "help.txt");
    EXPECT_EQ(FindDataFile("lang/polski.txt", env).value_or(fs::path{}), installed() / "lang/polski.txt");

    // Run from the build, a language file comes from lang/ of the source tree.
    env.ExecutableFolder = env.BuildTree / "tests";
    fs::remove_all(installed());
    // The name already begins with lang/ and is not given a second one, whereas plain help.txt is
    // looked up as lang/help.txt in the source tree.
    EXPECT_EQ(FindDataFile("lang/polski.txt", env).value_or(fs::path{}), env.SourceTree / "lang/polski.txt");
}

TEST_F(DataPathsTest, XdgDataHomeReplacesTheDefaultUserFolderAndFoldersAreNotFiles) {
    env.XdgDataHome = root / "xdg-data";
    write(env.XdgDataHome / "orventa/help.txt");
    // The default user folder holds the file too, so the expected path shows that XdgDataHome
    // takes its place.
    write(userCopy() / "help.txt");
    EXPECT_EQ(FindDataFile("help.txt", env).value_or(fs::path{}), env.XdgDataHome / "orventa/help.txt");
    EXPECT_EQ(DataFolders(env).front(), env.XdgDataHome / "orventa");

    fs::create_directories(installed() / "lang");
    EXPECT_FALSE(FindDataFile("lang", env)) << "a folder is no data file";
}

TEST_F(DataPathsTest, NamesThatLeaveTheDataFolderAreRefused) {
    write(installed() / "help.txt");
    // This file really exists one level above the data folder, where ../secret.txt leads, so that
    // refusal is due to the name and not to a missing file.
    write(root / "prefix/share/secret.txt");
    for (const char *name : {"", "../secret.txt", "lang/../../secret.txt", "/etc/passwd"})
        EXPECT_FALSE(FindDataFile(name, env)) << name;
    // A dot in the name is harmless as long as the path stays inside the folder, so this spelling
    // is still accepted.
    EXPECT_TRUE(FindDataFile("./help.txt", env));
}

TEST_F(DataPathsTest, DocumentsFolderFollowsUserDirsAndFallsBackToDocuments) {
    const fs::path userDirs = env.Home / ".config/user-dirs.dirs";
    struct Case {
        const char *file; // nullptr: no user-dirs.dirs at all
        fs::path expected;
    };
    // A usable value is quoted and is either absolute or starts with $HOME. Comment lines and
    // other keys are passed over, and a carriage return at the line's end is ignored. Values
    // without quotes, with a relative path or with no closing quote fall back to Documents in the
    // home folder.
    const Case cases[] = {
        {nullptr, env.Home / "Documents"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Pulpit\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n",
         env.Home / "Dokumenty"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs\"\r\n", "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", env.Home}, // documents turned off: the home folder
        {"XDG_DOCUMENTS_DIR=$HOME/NoQuotes\n", env.Home / "Documents"},
        {"XDG_DOCUMENTS_DIR=\"relative/path\"\n", env.Home / "Documents"},
        {"XDG_DOCUMENTS_DIR=\"", env.Home / "Documents"},
    };
    for (const Case &c : cases) {
        fs::remove(userDirs);
        if (c.file)
            write(userDirs, c.file);
        EXPECT_EQ(DocumentsFolder(env), c.expected) << (c.file ? c.file : "(no file)");
    }

    // The file under .config still holds the unfinished line of the last row, which would give
    // Documents. Getting Docs proves that the file in the new configuration folder was read, while
    // $HOME still comes from Home.
    env.XdgConfigHome = root / "config";
    write(env.XdgConfigHome / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    EXPECT_EQ(DocumentsFolder(env), env.Home / "Docs");

    // With no home folder there is nothing to build on, so the answer is an empty path even though
    // user-dirs.dirs is still there.
    env.Home.clear();
    EXPECT_EQ(DocumentsFolder(env), fs::path{});
}

TEST_F(DataPathsTest, ParameterFilesGoToDocumentsWhenStartedInHomeOrAReadOnlyFolder) {
    const fs::path work = root / "work";
    fs::create_directories(work);
    const fs::path documents = env.Home / "Documents";
    // Whether the start folder is writable is passed in as the second argument, so no folder has
    // to be made read-only for the test.
    EXPECT_EQ(ChooseParameterHome(work, true, env), work);
    EXPECT_EQ(ChooseParameterHome(work, false, env), documents);
    EXPECT_EQ(ChooseParameterHome(env.Home, true, env), documents);
    EXPECT_EQ(ChooseParameterHome(env.Home / ".", true, env), documents)
        << "the same folder, spelt otherwise";

    // Without a home folder there is no documents folder to move to, so even a read-only start
    // folder is kept.
    TDataEnvironment homeless = env;
    homeless.Home.clear();
    EXPECT_EQ(ChooseParameterHome(work, false, homeless), work);

    // The real working folder of a test is writable and not the home folder: it stays.
    EXPECT_EQ(ParameterHome(work), work);
}

TEST(DataPathsProcess, TestProgramRunFromTheBuildFindsHelpInTheSourceTree) {
    TDataEnvironment env = ProcessDataEnvironment();
    ASSERT_FALSE(env.ExecutableFolder.empty());
    // Both fields are cleared because a user copy found through either one would come before the
    // source tree.
    env.Home.clear(); // no user copy in the way
    env.XdgDataHome.clear();
    const auto help = FindDataFile("help.txt", env);
    ASSERT_TRUE(help);
    EXPECT_EQ(*help, env.SourceTree / "lang/help.txt");
}

} // namespace

// The third argument tells whether the start folder already holds the program's own files. When it
// does not, the choice matches that for parameter files: work if it can be written, otherwise the
// documents folder.
TEST_F(DataPathsTest, OwnFilesFollowTheParameterFilesUnlessTheStartFolderHasThem) {
    const fs::path work = root / "work";
    fs::create_directories(work);
    const fs::path documents = env.Home / "Documents";
    // Started from the desktop menu (in the home folder): jezyk.txt and logi/ beside the parameters.
    EXPECT_EQ(ChooseSettingsHome(env.Home, true, false, env), documents);
    // A workshop's home folder that already holds them keeps them there.
    EXPECT_EQ(ChooseSettingsHome(env.Home, true, true, env), env.Home);
    EXPECT_EQ(ChooseSettingsHome(work, true, false, env), work);
    EXPECT_EQ(ChooseSettingsHome(work, false, false, env), documents);
}

} // namespace orventa::platform
