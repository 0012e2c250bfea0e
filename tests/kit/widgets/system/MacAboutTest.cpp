/*
 * Checks how the description of the computer is put together and how outside tools are run for
 * their output. The description comes either from a JSON hardware report or from firmware,
 * processor and system files under a root folder, which lets the tests lay out a small tree for
 * each machine. Values that cannot be read become absent or fall back to a general name. The tools
 * are real shell scripts written for the purpose, so exit status and time limit are checked
 * against live processes.
 */
#include "kit/widgets/system/MacAbout.h"
#include "kit/widgets/system/ToolRunner.h"

#include "tests/kit/widgets/stats/SystemStatsFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

using Parsed = std::pair<std::optional<QString>, std::optional<QString>>;

TEST(MacAbout, ParsesTheHardwareReport)
{
    const struct {
        QByteArray json;
        // The machine name, then the chip. An empty pair of braces means both are absent.
        Parsed parsed;
    } cases[] = {
        {R"({"SPHardwareDataType":[{"machine_name":"  MacBook Pro\t","cpu_type":"Intel Core i7"}]})",
         {u"MacBook Pro"_s, u"Intel Core i7"_s}},
        {R"({"SPHardwareDataType":[{"machine_name":"Mac mini","chip_type":"   ","cpu_type":"M2"}]})",
         {u"Mac mini"_s, u"M2"_s}},
        {R"({"SPHardwareDataType":[{"machine_name":"iMac","chip_type":"Apple M3","cpu_type":"x"}]})",
         {u"iMac"_s, u"Apple M3"_s}},
        {R"({"SPHardwareDataType":[{"machine_name":7,"chip_type":""}]})", {}},
        {R"({"SPHardwareDataType":[]})", {}},
        {R"({"SPHardwareDataType":[{"machine_name":"A"}, 3]})", {}},
        {R"({"SPHardwareDataType":{"machine_name":"A"}})", {}},
        {R"([{"machine_name":"A"}])", {}},
        {"not json", {}},
    };
    // Values are trimmed, and a blank one counts as missing, so "   " as chip_type falls back to
    // cpu_type, while a filled chip_type wins over it. An entry in the list that is not an object,
    // like the 3, rejects the whole report, even though the name before it is well formed.
    for (const auto &c : cases)
        EXPECT_EQ(kit::MacAbout::parse(c.json), c.parsed) << c.json.toStdString();
}

TEST(MacAbout, NamesTheSymbolAndTheSystem)
{
    const std::pair<QString, QString> symbols[] = {
        {u"MACBOOK Air"_s, u"laptopcomputer"_s}, {u"Mac mini"_s, u"macmini"_s},
        {u"Mac Studio"_s, u"macstudio"_s},       {u"Mac Pro"_s, u"macpro.gen3"_s},
        {u"iMac"_s, u"desktopcomputer"_s},       {u"Computer"_s, u"desktopcomputer"_s},
    };
    // Letter case does not matter, and a name that is not recognised gets the desktop symbol.
    for (const auto &[model, symbol] : symbols)
        EXPECT_EQ(kit::MacAbout::symbol(model), symbol) << model.toStdString();
    EXPECT_EQ(kit::MacAbout::systemText(14, 5, 0), u"macOS 14.5"_s);
    // The third number is shown when it is not 0: 14, 5, 0 above gives "14.5".
    EXPECT_EQ(kit::MacAbout::systemText(14, 5, 1), u"macOS 14.5.1"_s);
}

// The contents of the files for one machine. A null array means the file does not exist, which is
// not the same as an empty file.
struct AboutFiles {
    QByteArray productName, vendor, deviceTreeModel, chassis, cpuinfo, osRelease, usrOsRelease;
};

TEST(MacAbout, ReadsFirmwareProcessorAndSystem)
{
    // The model name is repeated for each processor and is expected once in the result.
    const QByteArray cpuinfo = "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5-8250U\n\n"
                               "processor\t: 1\nmodel name\t: Intel(R) Core(TM) i5-8250U\n";
    const struct {
        const char *name;
        AboutFiles files;
        // Model, processor, system, and whether it is a laptop. That last flag selects the symbol
        // here, as "ThinkPad" in the name would not. The maker goes in front of the product unless
        // the product already starts with it. The device tree's text is given with its length, 31,
        // to keep the closing NUL, which must not reach the model.
        kit::MacAbout about;
        QString symbol;
    } cases[] = {
        {"laptop with vendor prefix",
         {"ThinkPad X1 Carbon\n", "LENOVO\n", {}, "10\n", cpuinfo, "NAME=Debian\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", {}},
         {u"LENOVO ThinkPad X1 Carbon"_s, u"Intel(R) Core(TM) i5-8250U"_s, u"Debian GNU/Linux 12 (bookworm)"_s, true},
         u"laptopcomputer"_s},
        {"product already naming its maker, desktop case",
         {"HP EliteDesk 800 G6\n", "HP\n", {}, "3\n", {}, "PRETTY_NAME='Fedora Linux 40'\n", {}},
         {u"HP EliteDesk 800 G6"_s, std::nullopt, u"Fedora Linux 40"_s, false},
         u"desktopcomputer"_s},
        {"arm board from the device tree, system from /usr/lib",
         {{}, {}, QByteArray("Raspberry Pi 4 Model B Rev 1.4\0", 31), {}, "processor\t: 0\nBogoMIPS\t: 108.00\n", {},
          "PRETTY_NAME=\"Raspbian \\\"bookworm\\\"\"\n"},
         {u"Raspberry Pi 4 Model B Rev 1.4"_s, std::nullopt, u"Raspbian \"bookworm\""_s, false},
         u"desktopcomputer"_s},
        {"nothing to read", {}, {u"Computer"_s, std::nullopt, u"Linux"_s, false}, u"desktopcomputer"_s},
    };
    for (const auto &c : cases) {
        stats_test::FixtureTree tree;
        const auto put = [&tree](const char *path, const QByteArray &bytes) {
            // Braces in the table make a null array, so the file is left out and the reader has to
            // use its fallback, such as usr/lib/os-release for etc/os-release.
            if (!bytes.isNull())
                tree.write(QString::fromLatin1(path), bytes);
        };
        put("sys/class/dmi/id/product_name", c.files.productName);
        put("sys/class/dmi/id/sys_vendor", c.files.vendor);
        put("proc/device-tree/model", c.files.deviceTreeModel);
        put("sys/class/dmi/id/chassis_type", c.files.chassis);
        put("proc/cpuinfo", c.files.cpuinfo);
        put("etc/os-release", c.files.osRelease);
        put("usr/lib/os-release", c.files.usrOsRelease);
        const kit::MacAbout about = kit::MacAbout::read(tree.root());
        EXPECT_EQ(about, c.about) << c.name;
        EXPECT_EQ(about.symbol(), c.symbol) << c.name;
    }
}

TEST(MacAbout, CurrentAlwaysNamesTheSystem)
{
    // Runs on the real machine, so the values are unknown. The processor is not checked, as it may
    // be absent.
    const kit::MacAbout about = kit::MacAbout::current();
    EXPECT_FALSE(about.model.isEmpty());
    EXPECT_FALSE(about.system.isEmpty());
}

// A tool written as a shell script in the test's own folder.
QString fakeTool(const QByteArray &body)
{
    const QString path = testenv::freshFolder(u"tool"_s) + u"/tool"_s;
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value.
    EXPECT_TRUE(testenv::writeFile(path, "#!/bin/sh\n" + body));
    // The script is started as a program, so the owner needs the right to execute it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(ToolRunner, AnswersOutputOnlyForStatusZero)
{
    const struct {
        const char *name;
        QByteArray body;
        double timeout;
        // A successful run without output gives an empty array, which is different from
        // std::nullopt for a failure. Text printed before a failure or a timeout, like "partial"
        // or "early", is dropped.
        std::optional<QByteArray> output;
    } cases[] = {
        {"prints and succeeds", "printf '%s,%s' \"$1\" \"$2\"\n", 20, QByteArray("one,two")},
        {"silent success", "exit 0\n", 20, QByteArray("")},
        {"prints and fails", "echo partial\nexit 1\n", 20, std::nullopt},
        {"sleeps past the limit", "echo early\nexec sleep 30\n", 0.5, std::nullopt},
        // Ignores the request to end and keeps its output open through a grandchild: only the
        // group's kill, 2 s later, ends the run.
        {"ignores the end request", "trap '' TERM\nsleep 30 &\nwhile :; do sleep 1; done\n", 0.5, std::nullopt},
    };
    // The two arguments go to each script, though just the first one prints them. The limit is in
    // seconds.
    for (const auto &c : cases)
        EXPECT_EQ(kit::ToolRunner::run(fakeTool(c.body), {u"one"_s, u"two"_s}, c.timeout), c.output) << c.name;
    // A program that cannot be started gives the same answer as one that fails.
    EXPECT_EQ(kit::ToolRunner::run(u"/nonexistent/tool"_s, {}, 1), std::nullopt);
}

} // namespace
