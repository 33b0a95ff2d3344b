#include "store/connectionsetting.h"
#include "store/datadirectory.h"

#include <QTemporaryDir>
#include <QtTest>

// Where the register and the workstation's settings are looked for, as the environment names
// them at the moment of asking.
class TestDataDirectory : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_home;

    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

private slots:
    void initTestCase()
    {
        m_home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(path(QStringLiteral("home"))));
    }
    void cleanupTestCase() { qputenv("HOME", m_home); }
    void init()
    {
        for (const char *name : {"PELMORA_DATA", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            qunsetenv(name);
    }

    void dataDirectory_data()
    {
        QTest::addColumn<QString>("pelmoraData");
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default") << QString() << QString() << "home/.local/share/Pelmora/";
        QTest::newRow("XDG_DATA_HOME") << QString() << "@xdg"
                                       << "xdg/Pelmora/";
        QTest::newRow("XDG_DATA_HOME trailing slash") << QString() << "@xdg/"
                                                      << "xdg/Pelmora/";
        // The base-directory standard tells to ignore a relative path.
        QTest::newRow("relative XDG_DATA_HOME") << QString() << "xdg"
                                                << "home/.local/share/Pelmora/";
        QTest::newRow("PELMORA_DATA first") << "@sajat"
                                            << "@xdg"
                                            << "sajat/";
    }
    void dataDirectory()
    {
        QFETCH(QString, pelmoraData);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, expected);
        const QString root = m_dir.path() + QLatin1Char('/');
        if (!pelmoraData.isEmpty())
            qputenv("PELMORA_DATA", QFile::encodeName(pelmoraData.replace("@", root)));
        if (!xdgDataHome.isEmpty())
            qputenv("XDG_DATA_HOME", QFile::encodeName(xdgDataHome.replace("@", root)));
        QCOMPARE(datadirectory::resolve(), root + expected);
    }

    // Settings follow XDG_CONFIG_HOME even when it changes after the first were written, so a
    // test's or a script's own configuration folder is the one used, and the file stays where
    // earlier versions kept it.
    void settingsFollowConfigHome()
    {
        QCOMPARE(datadirectory::settingsPath(),
                 path(QStringLiteral("home/.config/Pelmora/Pelmora.conf")));
        connectionsetting::Setting setting;
        setting.server = true;
        setting.host = QStringLiteral("iroda-szerver");
        for (const QString &folder : {QStringLiteral("first"), QStringLiteral("second")}) {
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(folder)));
            QCOMPARE(datadirectory::settingsPath(), path(folder + "/Pelmora/Pelmora.conf"));
            QCOMPARE(connectionsetting::load(), connectionsetting::Setting());
            connectionsetting::save(setting);
            QVERIFY(QFileInfo::exists(path(folder + "/Pelmora/Pelmora.conf")));
            QCOMPARE(connectionsetting::load(), setting);
            setting.host = QStringLiteral("masik-szerver");
        }
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("home/.config"))));
        // The file is the plain INI file an administrator may edit.
        QFile file(path(QStringLiteral("second/Pelmora/Pelmora.conf")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY2(text.contains("[adatbazis]") && text.contains("gep=masik-szerver"), text);
    }
};

QTEST_GUILESS_MAIN(TestDataDirectory)
#include "test_datadirectory.moc"
