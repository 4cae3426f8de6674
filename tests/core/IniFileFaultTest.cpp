// Writes held until one update of the file: it takes them all or, when the
// file cannot be replaced, none, and the object reads as the file does.

#include <gtest/gtest.h>

#include <cerrno>

#include "FaultInjection.h"
#include "TempTree.h"
#include "core/fs/AtomicFile.h"
#include "core/ini/IniFile.h"

namespace folivo::testing {
namespace {

constexpr const char* kOld = "; mine\r\n[A]\r\nx=1\r\n";

TEST(IniFileHeldWrites, OneUpdateWritesThemAllOrNone) {
    TempTree tree;
    const std::filesystem::path file = tree.File("Folivo.ini", kOld);
    IniFile ini(file);
    ini.HoldWrites();
    EXPECT_TRUE(ini.WriteInteger("A", "x", 2));
    EXPECT_TRUE(ini.WriteString("B", "y", "z"));
    EXPECT_EQ(*ReadFileContents(file), kOld);  // nothing written yet
    EXPECT_EQ(ini.ReadInteger("A", "x", 0), 2);
    {
        ArmedFaults armed(tree.Root(), {"rename error", "rename", 1, EIO}, "ini file");
        EXPECT_FALSE(ini.UpdateFile());
    }
    EXPECT_EQ(*ReadFileContents(file), kOld);
    EXPECT_EQ(ini.ReadInteger("A", "x", 0), 1);
    EXPECT_EQ(ini.ReadString("B", "y", "none"), "none");

    ini.HoldWrites();
    EXPECT_TRUE(ini.WriteInteger("A", "x", 3));
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(*ReadFileContents(file), "; mine\r\n[A]\r\nx=3\r\n");
    // Writes are no longer held.
    EXPECT_TRUE(ini.WriteInteger("A", "x", 4));
    EXPECT_EQ(*ReadFileContents(file), "; mine\r\n[A]\r\nx=4\r\n");
}

}  // namespace
}  // namespace folivo::testing
