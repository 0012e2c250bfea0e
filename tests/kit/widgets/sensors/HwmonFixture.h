#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>
#include <utility>

// A system root with hwmon chips under sys/class/hwmon, written the way the kernel shows them.
class HwmonFixture {
public:
    // Adds hwmon<number> named `name` with the given attribute files and their contents.
    QString addChip(int number, const char *name, std::initializer_list<std::pair<const char *, QByteArray>> files)
    {
        const QString folder = chipFolder(number);
        QDir().mkpath(folder);
        write(folder + QStringLiteral("/name"), QByteArray(name) + '\n');
        for (const auto &[file, content] : files)
            write(folder + u'/' + QString::fromLatin1(file), content);
        return folder;
    }

    QString chipFolder(int number) const { return m_root.filePath(QStringLiteral("sys/class/hwmon/hwmon%1").arg(number)); }

    // Plain system calls: a QFile per file costs more than the reading under test when there
    // are thousands.
    static void write(const QString &path, const QByteArray &content)
    {
        const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        if (::write(fd, content.constData(), static_cast<size_t>(content.size())) != content.size())
            ADD_FAILURE() << "could not write " << path.toStdString();
        ::close(fd);
    }

    QString root() const { return m_root.path(); }

    // The machines the sensors are tried on.
    void addCoretemp(int number = 0)
    {
        addChip(number, "coretemp",
                {{"temp1_input", "62500\n"}, {"temp1_label", "Package id 0\n"}, {"temp2_input", "58000\n"},
                 {"temp2_label", "Core 0\n"}, {"temp3_input", "61000\n"}, {"temp3_label", "Core 1\n"}});
    }
    void addApplesmc(int number = 0)
    {
        addChip(number, "applesmc",
                {{"temp1_input", "55250\n"}, {"temp1_label", "TC0P\n"}, {"temp2_input", "48000\n"},
                 {"temp2_label", "TG0P\n"}, {"temp3_input", "31000\n"}, {"temp3_label", "TB0T\n"},
                 {"fan1_input", "2160\n"}, {"fan1_min", "2160\n"}, {"fan1_max", "6156\n"}, {"fan1_label", "Left side\n"},
                 {"fan2_input", "2000\n"}, {"fan2_min", "2000\n"}, {"fan2_max", "5700\n"}});
    }

private:
    QTemporaryDir m_root;
};
