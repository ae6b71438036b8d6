#pragma once
// A temporary user and installation folder wired into globals() for one
// test, with helpers to lay language and data files into them.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "settings/LanguageFile.h"
#include "tests/playback/QtPrinting.h"

#include <ostream>

inline void PrintTo(const LanguageEntry& entry, std::ostream* out)
{
    *out << '"' << entry.key.toStdString() << "\":\"" << entry.text.toStdString() << '"';
}

class SettingsFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        saved = globals();
        globals() = Globals{};
        globals().userFolder = root.filePath(QStringLiteral("user"));
        globals().installationFolder = root.filePath(QStringLiteral("install"));
        QDir().mkpath(globals().dataFolder());
        QDir().mkpath(globals().installationDataFolder());
    }
    void TearDown() override { globals() = saved; }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString userLang(const QString& name) const { return globals().userFolder + QStringLiteral("/lang/") + name; }
    QString shippedLang(const QString& name) const
    {
        return globals().installationFolder + QStringLiteral("/lang/") + name;
    }
    QString userData(const QString& name) const { return globals().dataFolder() + u'/' + name; }

    QTemporaryDir root;
    Globals saved;
};
