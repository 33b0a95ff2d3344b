#include "tests/app/programrun.h"

#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

// The Debian package as a fresh machine would receive it: made by CPack from the program already
// built, unpacked into a temporary root, and checked where a desktop looks for each file.
class TestPackage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_deb;
    QString m_root;

    static QString appId() { return QStringLiteral("hu.pelmora.Pelmora"); }
    QString installed(const QString &path) const { return m_root + QStringLiteral("/usr/") + path; }

    // Runs a tool to its end; its standard output and error, merged.
    static QString runTool(const QString &program, const QStringList &arguments, int *code,
                           const QString &workingDir = QString())
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (!workingDir.isEmpty())
            process.setWorkingDirectory(workingDir);
        process.start(program, arguments);
        if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit) {
            *code = -1;
            return QString::fromUtf8(process.readAll());
        }
        *code = process.exitCode();
        return QString::fromUtf8(process.readAll());
    }
    static QString fileText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        int code = 0;
        const QString out = m_dir.path() + QStringLiteral("/out");
        const QString log = runTool(
            QStringLiteral("cpack"),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             QStringLiteral(PELMORA_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out},
            &code, QStringLiteral(PELMORA_BUILD_DIR));
        QVERIFY2(code == 0, qPrintable(log));
        const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        m_deb = out + QLatin1Char('/') + debs.first();
        m_root = m_dir.path() + QStringLiteral("/root");
        const QString unpacked =
            runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root}, &code);
        QVERIFY2(code == 0, qPrintable(unpacked));
    }

    // What dpkg reads: the name and version, the libraries found by dpkg-shlibdeps and the
    // plugins the program loads at run time, which no library link names.
    void control()
    {
        int code = 0;
        const QString fields = runTool(QStringLiteral("dpkg-deb"),
                                       {QStringLiteral("-f"), m_deb, QStringLiteral("Package"),
                                        QStringLiteral("Version"), QStringLiteral("Depends")},
                                       &code);
        QCOMPARE(code, 0);
        QVERIFY2(fields.contains(QStringLiteral("Package: pelmora\n")), qPrintable(fields));
        QVERIFY2(fields.contains(QStringLiteral("Version: " PELMORA_VERSION "\n")),
                 qPrintable(fields));
        for (const char *package : {"libqt6widgets6", "libqt6printsupport6", "libcurl4",
                                    "libjpeg62-turbo", "libqt6sql6-sqlite", "qt6-qpa-plugins"})
            QVERIFY2(fields.contains(QString::fromLatin1(package)), package);
    }

    void filesWhereTheDesktopLooks()
    {
        const QFileInfo binary(installed(QStringLiteral("bin/pelmora")));
        QVERIFY(binary.isFile() && binary.isExecutable());
        for (const QString &path :
             {QStringLiteral("share/applications/%1.desktop").arg(appId()),
              QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId()),
              QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(appId()),
              QStringLiteral("share/man/man1/pelmora.1.gz"),
              QStringLiteral("share/doc/pelmora/copyright")})
            QVERIFY2(QFileInfo(installed(path)).isFile(), qPrintable(path));
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const QString path = installed(
                QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId()));
            const QImage icon(path);
            QVERIFY2(!icon.isNull(), qPrintable(path));
            QCOMPARE(icon.size(), QSize(size, size));
        }
        // Nothing of the build tree (tests, benchmarks, helpers) comes along.
        QCOMPARE(QDir(installed(QStringLiteral("bin"))).entryList(QDir::Files),
                 QStringList {QStringLiteral("pelmora")});
    }

    // The entry, the software-centre description and the icon name one another and the
    // program consistently, and the validators of the standards accept them.
    void entriesValid()
    {
        const QString desktop =
            installed(QStringLiteral("share/applications/%1.desktop").arg(appId()));
        const QString entry = fileText(desktop);
        QVERIFY(entry.contains(QStringLiteral("\nExec=pelmora\n")));
        QVERIFY(entry.contains(QStringLiteral("\nIcon=%1\n").arg(appId())));
        const QString metainfo =
            installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId()));
        const QString component = fileText(metainfo);
        QVERIFY(component.contains(QStringLiteral("<id>%1</id>").arg(appId())));
        QVERIFY(component.contains(
            QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>")
                .arg(appId())));
        QVERIFY(component.contains(QStringLiteral("<release version=\"" PELMORA_VERSION "\"")));

        int code = 0;
        if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
            QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
        const QString desktopLog =
            runTool(QStringLiteral("desktop-file-validate"), {desktop}, &code);
        QVERIFY2(code == 0 && desktopLog.trimmed().isEmpty(), qPrintable(desktopLog));
        if (QStandardPaths::findExecutable(QStringLiteral("appstreamcli")).isEmpty())
            QSKIP("appstreamcli is not installed (appstream)");
        const QString metainfoLog =
            runTool(QStringLiteral("appstreamcli"),
                    {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo}, &code);
        QVERIFY2(code == 0, qPrintable(metainfoLog));
    }

    void manualPage()
    {
        int code = 0;
        const QString page = runTool(
            QStringLiteral("gzip"),
            {QStringLiteral("-dc"), installed(QStringLiteral("share/man/man1/pelmora.1.gz"))},
            &code);
        QCOMPARE(code, 0);
        for (const char *section : {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS",
                                    ".SH ENVIRONMENT", ".SH FILES", "PELMORA_DATA", "PELMORA_DB",
                                    "XDG_CONFIG_HOME", "XDG_DATA_HOME", "Pelmora " PELMORA_VERSION})
            QVERIFY2(page.contains(QString::fromLatin1(section)), section);
    }

    // The installed program answers and starts: a first start makes a register with the
    // reference rows built into it, far from the source tree they came from.
    void installedProgramStarts()
    {
        const QString binary = installed(QStringLiteral("bin/pelmora"));
        ProgramRun version;
        QVERIFY(version.run(binary, {QStringLiteral("--version")}));
        QCOMPARE(version.out, QStringLiteral("Pelmora " PELMORA_VERSION "\n"));

        ProgramRun start;
        start.headless();
        const QString data = start.path(QStringLiteral("adatok"));
        QVERIFY(start.run(binary, {QStringLiteral("--data"), data}, m_root));
        QVERIFY2(!start.crashed && start.code == 0, qPrintable(start.err));
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/licence.txt")));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "installed");
            db.setDatabaseName(data + QStringLiteral("/pelmora.sqlite"));
            QVERIFY(db.open());
            QSqlQuery types(QStringLiteral("SELECT COUNT(*) FROM itypes"), db);
            QVERIFY(types.next());
            QVERIFY(types.value(0).toInt() > 5);
            QSqlQuery settlements(QStringLiteral("SELECT COUNT(*) FROM telepules"), db);
            QVERIFY(settlements.next());
            QVERIFY(settlements.value(0).toInt() > 50);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("installed"));
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
