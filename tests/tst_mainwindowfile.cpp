/*
 * Tests how the main window writes its form to an .sms file and reads one back, driving `save`,
 * `openfile`, `loadSmsFile` and the constructor directly. The free helpers build sample forms, put
 * them into the widgets by object name and turn a form into the exact lines and bytes of its file,
 * so each test can compare files and forms value for value. Dialog answers are preset with
 * `answerFileDialog`, and message boxes are collected by a `MessageBoxCatcher` in scope. `init`
 * makes a fresh temporary directory current for each case and `cleanup` drops the window before
 * removing it, so relative names such as "prior.sms" and "case.sms" always land there. Refused
 * files are built by `makeCostlyFile`, `LeaseHolder` and `WatchedTerminal`, and a load must reject
 * each of them within `LateFifoEnd::lateMs`.
 */
#include "configfile/smsfile.h"
#include "mainwindow/formlists.h"
#include "mainwindow/formvalues.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/ui_mainwindow.h"
#include "support/buildtexts.h"
#include "support/filedialog.h"
#include "support/latefifo.h"
#include "support/modal.h"
#include "support/watchedterminal.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Registers `FormValues` as a metatype so it can be a `QTest` data column read back with `QFETCH`
// in `load`.
Q_DECLARE_METATYPE(FormValues)

namespace {

using BuildTexts::byBuild;
using Modal::Answer;
using Modal::answerFileDialog;
using Modal::ShownDialog;

// Name of the file the window loads on construction; `startUp` builds each kind of file under it,
// and `missingFile` compares paths to it as strings.
const QString defaultFile = QStringLiteral("default_tkm-720.sms");

// Each expected text is given in both languages to `byBuild`, and the tests compare the caught
// boxes and labels with whichever text it returns.
QString noFileText() {
    return byBuild("No file.", "Nincs megnyitott fájl.");
}
QString fileErrorTitle() {
    return byBuild("File error", "File hiba");
}
QString syntaxText() {
    return byBuild("Cannot open the file. Tip: check file-syntax.",
                   "Nem lehet megnyitni a fájlt. Tipp: ellenőrizze a fájl szintaxisát.");
}
QString missingText() {
    return byBuild("The selected file doesn't exist.", "A kiválasztott fájl nem létezik.");
}

// Reads what the widgets under the central widget show now, in the same order as a file's lines,
// so the result compares directly with a `FormValues`.
FormValues formOf(const MainWindow &window) {
    return readForm(formLists(window.ui->centralWidget));
}

// A form unlike the defaults and unlike the other variant in every edit (spaces kept inside and at
// both ends, each text within its edit's maximum length), with some rights checked, phone row R on
// output (R + variant) % 5, and outputs 2 and 4 (variant 1) or 1 and 3 (variant 2) monostable.
FormValues sampleForm(int variant) {
    // Maximum length of each edit that takes fewer than 16 characters; any edit not listed here is
    // treated as holding 16 (see the default of `value`).
    static const QMap<QString, int> shortEdits{
        {"m_pin", 4},    {"m_id", 4},      {"visszaallas", 1}, {"rele_time", 4}, {"maxsms", 2},
        {"abe1_lo", 1},  {"abe1_lo_2", 1}, {"abe1_hi", 1},     {"abe1_hi_2", 1}, {"abe1_x", 2},
        {"abe1_x_2", 1}, {"abe2_lo", 1},   {"abe2_lo_2", 1},   {"abe2_hi", 1},   {"abe2_hi_2", 1},
        {"abe2_x", 2},   {"abe2_x_2", 1},  {"t1", 14},         {"t2", 14},       {"t3", 14},
        {"t4", 14},      {"t5", 14},       {"t6", 14},         {"t7", 14},       {"t8", 14}};
    FormValues form = FormValues::defaults();
    for (int i = 0; i < form.edits.size(); ++i) {
        const QString &name = form.editNames.at(i);
        // Example for variant 1: an edit at index 5 of length 1 gets "8" ((5 + 3) % 10), of length
        // 2 gets "15", of length 4 gets "1 05", and a 16-character one gets " v1 5 <name> " cut to
        // 16.
        const int length = shortEdits.value(name, 16);
        if (length == 1)
            form.edits[i] = QString::number((i + 3 * variant) % 10);
        else if (length == 2)
            form.edits[i] = QString::number(10 * variant + i % 10);
        else if (length == 4)
            form.edits[i] = QStringLiteral("%1 %2").arg(variant).arg(i, 2, 10, QLatin1Char('0'));
        else
            form.edits[i] = QStringLiteral(" v%1 %2 %3 ").arg(variant).arg(i).arg(name).left(length);
    }
    // A non-ASCII name checks that save and load agree on the local 8-bit encoding, since
    // `bytesOf` encodes the same way.
    if (variant == 1)
        form.edits[3] = QString::fromUtf8("Kapú 1"); // m_nev: written in the locale's encoding
    // Variant 1 checks every third box (indexes 0, 3, 6, …) and variant 2 every fourth, so the two
    // variants differ in many boxes.
    for (int i = 0; i < form.checks.size(); ++i)
        form.checks[i] = i % (variant + 2) == 0;
    for (int i = 0; i < form.radios.size(); ++i) {
        const QString &name = form.radioNames.at(i);
        if (name.startsWith(QLatin1Char('r'))) {
            // Row radios are named like "r3_4": the character after 'r' is the row and the text
            // from index 3 is the output. With variant 1, row 3 gets output (3 + 1) % 5 = 4.
            const int row = name.mid(1, 1).toInt();
            const int output = name.mid(3).toInt();
            form.radios[i] = output == (row + variant) % 5;
        } else {
            // The other radios come in pairs whose first letter is 'k' or not. With variant 1 the
            // even outputs are monostable, so k2 and k4 are checked; for odd outputs the non-'k'
            // partner is checked.
            const int number = name.mid(1).toInt();
            const bool monostable = number % 2 != variant % 2;
            form.radios[i] = name.startsWith(QLatin1Char('k')) == monostable;
        }
    }
    return form;
}

// Sets the form's widgets by object name. A radio is only ever checked: its group partners follow.
void putForm(MainWindow &window, const FormValues &form) {
    // `findChild` looks up each widget by the name in the form's own lists. Check boxes take their
    // names from `FormLayout` instead.
    for (int i = 0; i < form.edits.size(); ++i)
        window.findChild<QLineEdit *>(form.editNames.at(i))->setText(form.edits.at(i));
    for (int i = 0; i < form.checks.size(); ++i)
        window.findChild<QCheckBox *>(FormLayout::checkNames().at(i))->setChecked(form.checks.at(i));
    for (int i = 0; i < form.radios.size(); ++i) {
        if (form.radios.at(i))
            window.findChild<QRadioButton *>(form.radioNames.at(i))->setChecked(true);
    }
}

// The lines of the file of a form: edit texts, then "1" or "0" for each check box and radio button.
QStringList linesOf(const FormValues &form) {
    // Line order is the 55 edits, then the 48 check boxes, then the 48 radio buttons, which gives
    // the 151 lines a saved file holds.
    QStringList lines = form.edits;
    for (bool checked : form.checks)
        lines << QString::number(int(checked));
    for (bool checked : form.radios)
        lines << QString::number(int(checked));
    return lines;
}

// Every line, the last one too, gets `lineEnd`. The CR LF default matches what `save` writes, byte
// for byte.
QByteArray bytesOf(const QStringList &lines, const char *lineEnd = "\r\n") {
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLocal8Bit() + lineEnd;
    return bytes;
}

void writeFile(const QString &name, const QByteArray &bytes) {
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A failed open returns a marker instead of an empty array, so a missing file cannot pass a
// comparison with empty content.
QByteArray readFile(const QString &name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Puts at name what the loader must refuse without reading it through: a 1 GB file of zero bytes
// without a line end ("sparse": it takes no disk space), a file of 151 lines one byte over 1 MiB,
// a FIFO that nobody writes to, or a link to a FIFO or to /dev/zero.
void makeCostlyFile(const QString &kind, const QString &name) {
    if (kind == QLatin1String("over 1 MiB")) {
        QStringList lines = linesOf(FormValues::defaults());
        lines[3].clear(); // m_nev
        // Measures the file with `m_nev` empty, then fills that line so the total is exactly 1 MiB
        // + 1 bytes. For example, with N bytes for the empty-line file, the line gets 1048577 − N
        // 'n' characters.
        const qsizetype fill = (1 << 20) + 1 - bytesOf(lines).size();
        lines[3] = QString(fill, QLatin1Char('n'));
        const QByteArray bytes = bytesOf(lines);
        QCOMPARE(bytes.size(), (1 << 20) + 1);
        writeFile(name, bytes);
    } else if (kind == QLatin1String("sparse")) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Growing an empty file to 2^30 bytes leaves a run of zero bytes with no line end.
        QVERIFY(file.resize(qint64(1) << 30));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    } else if (kind == QLatin1String("link to a fifo")) {
        // The FIFO gets the fixed name "fifo" in the working directory. The link's relative target
        // then resolves there too, because the link sits in that directory.
        QCOMPARE(mkfifo("fifo", 0600), 0);
        QVERIFY(QFile::link(QStringLiteral("fifo"), name));
    } else if (kind == QLatin1String("link to /dev/zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), name));
    } else {
        QFAIL("unknown kind of file");
    }
}

// Another program's write lease on a file, as file servers take them: an open of the file waits
// until the holder lets go, or until the kernel breaks the lease (lease-break-time, 45 s unless set
// otherwise). This holder, a child, ignores the signal that asks it to let go, as a busy one may,
// and holds on until killed.
class LeaseHolder {
public:
    explicit LeaseHolder(const QString &path) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        // Flushes stdio buffers before forking, so text still buffered is not written a second
        // time by the child.
        std::fflush(nullptr);
        holder = fork();
        if (holder == 0) {
            // The kernel tells a lease holder to give way with SIGIO by default. Ignoring it keeps
            // the lease until the kernel's break time runs out.
            std::signal(SIGIO, SIG_IGN);
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            // `F_SETLEASE` with `F_WRLCK` takes a write lease on the open descriptor. `held`
            // becomes 1 only if both the open and the lease succeed.
            const char held = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
            // Reports the result to the parent through the pipe, then sleeps until killed. `_exit`
            // ends a child that cannot report without running the parent's exit handlers.
            if (::write(ready[1], &held, 1) == 1)
                for (;;)
                    ::pause();
            _exit(1);
        }
        char held = 0;
        ::close(ready[1]);
        // The parent closes its write end first, so a child that dies without writing gives end of
        // file instead of blocking the read. `isHeld` stays false if the pipe or the fork failed,
        // since `holder` is then not positive.
        isHeld = holder > 0 && ::read(ready[0], &held, 1) == 1 && held;
        ::close(ready[0]);
    }
    ~LeaseHolder() {
        // SIGKILL cannot be ignored, and `waitpid` reaps the child, so its lease is gone and no
        // zombie remains once the holder is destroyed.
        if (holder > 0 && ::kill(holder, SIGKILL) == 0)
            ::waitpid(holder, nullptr, 0);
    }
    // Copying is deleted because two copies would each kill and wait for the same child.
    LeaseHolder(const LeaseHolder &) = delete;
    LeaseHolder &operator=(const LeaseHolder &) = delete;

    bool isHeld = false;

private:
    pid_t holder = -1;
};

} // namespace

class TestMainWindowFile : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> workDir;
    // Re-created by each test that needs it, and reset in `cleanup` before the working directory
    // goes.
    std::unique_ptr<MainWindow> window;

    // A window that has loaded the given form from "prior.sms": the state a failed load or save
    // must leave alone.
    void openPriorFile(const FormValues &form) {
        // Written into the current temporary directory and loaded by relative path, so the prior
        // state always has the name "prior.sms".
        writeFile(QStringLiteral("prior.sms"), bytesOf(linesOf(form)));
        window = std::make_unique<MainWindow>();
        window->settings.filePath = QStringLiteral("prior.sms");
        window->loadSmsFile();
        QCOMPARE(formOf(*window), form);
        QCOMPARE(window->fileLabel->text(), QStringLiteral("prior.sms"));
    }

    // A failed or cancelled action must leave the shown form, the stored file name and the label
    // exactly as `openPriorFile` left them.
    void verifyPriorFileKept(const FormValues &form) {
        QCOMPARE(formOf(*window), form);
        QCOMPARE(window->settings.fileName, QStringLiteral("prior.sms"));
        QCOMPARE(window->fileLabel->text(), QStringLiteral("prior.sms"));
    }

private slots:
    // Each case runs in a fresh, empty working directory: the window loads its default file there.
    void init() {
        workDir = std::make_unique<QTemporaryDir>();
        QVERIFY(workDir->isValid());
        // Makes every relative name in the case resolve inside this case's own directory.
        QVERIFY(QDir::setCurrent(workDir->path()));
    }

    void cleanup() {
        // The window goes first, then the process leaves the directory, so the temporary directory
        // is not current while it is removed.
        window.reset();
        QDir::setCurrent(QDir::tempPath());
        workDir.reset();
    }

    void saveWritesTheFormAndOpenRestoresIt() {
        window = std::make_unique<MainWindow>();
        const FormValues form = sampleForm(1);
        putForm(*window, form);
        QCOMPARE(formOf(*window), form);
        // Starting from tab 2 makes the check below show that a successful save switches back to
        // tab 0.
        window->ui->tabWidget->setCurrentIndex(2);

        ShownDialog shown;
        // Presets the next file dialog to accept "conf.sms" and records its caption, filters,
        // directory and mode in `shown`.
        answerFileDialog(QStringLiteral("conf.sms"), Answer::Accept, &shown);
        {
            // The catcher lives only for this block, so it sees just the box that `save` shows.
            Modal::MessageBoxCatcher catcher;
            window->save();
            QCOMPARE(catcher.titles, QStringList(byBuild("Save", "Mentés")));
            QCOMPARE(catcher.texts, QStringList(byBuild("Success.", "Sikeres mentés.")));
            QCOMPARE(catcher.icons, QList<int>{QMessageBox::Information});
        }
        QCOMPARE(shown.caption, byBuild("Save file", "Fájl mentése"));
        QCOMPARE(shown.filters, QStringList(QStringLiteral("SMS Files (*.sms)")));
        QCOMPARE(shown.directory, workDir->path());
        QCOMPARE(shown.mode, QFileDialog::AcceptSave);
        QCOMPARE(window->ui->tabWidget->currentIndex(), 0);
        // The stored path is absolute in the dialog's directory, while the file name and the label
        // show only the name.
        QCOMPARE(window->settings.filePath, workDir->filePath(QStringLiteral("conf.sms")));
        QCOMPARE(window->settings.fileName, QStringLiteral("conf.sms"));
        QCOMPARE(window->fileLabel->text(), QStringLiteral("conf.sms"));

        // The file, byte for byte, built from the widgets by name in the order of the form lists.
        QByteArray expected;
        for (const QString &name : FormLayout::editNames())
            expected += window->findChild<QLineEdit *>(name)->text().toLocal8Bit() + "\r\n";
        for (const QString &name : FormLayout::checkNames())
            expected += window->findChild<QCheckBox *>(name)->isChecked() ? "1\r\n" : "0\r\n";
        for (const QString &name : FormLayout::radioNames())
            expected += window->findChild<QRadioButton *>(name)->isChecked() ? "1\r\n" : "0\r\n";
        const QByteArray saved = readFile(QStringLiteral("conf.sms"));
        QCOMPARE(saved, expected);
        // Equal counts of CR LF and of LF prove that every one of the 151 lines ends in CR LF and
        // none ends in a bare LF.
        QCOMPARE(saved.count("\r\n"), 151);
        QCOMPARE(saved.count('\n'), 151);
        QVERIFY(saved.endsWith("\r\n"));

        // A fresh window opens it through the dialog and shows the same form.
        window = std::make_unique<MainWindow>();
        QCOMPARE(formOf(*window), FormValues::defaults());
        answerFileDialog(QStringLiteral("conf.sms"), Answer::Accept, &shown);
        {
            Modal::MessageBoxCatcher catcher;
            window->openfile();
            QVERIFY(catcher.texts.isEmpty());
        }
        QCOMPARE(shown.caption, byBuild("Open file", "Fájl megnyitása"));
        QCOMPARE(shown.filters, QStringList(QStringLiteral("SMS Files (*.sms)")));
        QCOMPARE(shown.mode, QFileDialog::AcceptOpen);
        QCOMPARE(formOf(*window), form);
        QCOMPARE(window->fileLabel->text(), QStringLiteral("conf.sms"));
        // The operator is not stored: it follows from the number, here no preset's.
        QCOMPARE(window->ui->smskp_combo->currentIndex(), 3);
        QVERIFY(window->ui->smskp->isEnabled());
    }

    void savedNameIsShown_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no point") << "conf"
                                  << "conf.";
        QTest::newRow("several points") << "a.b.sms"
                                        << "a.b.sms";
        QTest::newRow("other suffix") << "conf.txt"
                                      << "conf.txt";
    }

    // Example from the rows: saving as "conf" writes a file named "conf" with no suffix added, yet
    // the window shows "conf.".
    void savedNameIsShown() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        window = std::make_unique<MainWindow>();
        answerFileDialog(name, Answer::Accept);
        Modal::MessageBoxCatcher catcher;
        window->save();
        QCOMPARE(catcher.texts, QStringList(byBuild("Success.", "Sikeres mentés.")));
        QCOMPARE(QDir().entryList(QDir::Files), QStringList(name)); // no suffix added
        QCOMPARE(window->settings.filePath, workDir->filePath(name));
        QCOMPARE(window->settings.fileName, shown);
        QCOMPARE(window->fileLabel->text(), shown);
    }

    void saveFailureKeepsTheCurrentFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::newRow("folder of that name") << "conf.sms" << true;
        QTest::newRow("missing folder") << "nofolder/conf.sms" << false;
    }

    void saveFailureKeepsTheCurrentFile() {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        const FormValues prior = sampleForm(2);
        openPriorFile(prior);
        // In the folder row, a directory takes the chosen name, so writing a file there fails. The
        // other row names a file in a folder that does not exist.
        if (folder)
            QVERIFY(QDir().mkdir(name));
        const QString priorPath = window->settings.filePath;

        // The dialog itself steps into a folder; a system dialog may hand it back, so force it.
        answerFileDialog(name, folder ? Answer::Force : Answer::Accept);
        Modal::MessageBoxCatcher catcher;
        window->save();
        QCOMPARE(catcher.titles, QStringList(fileErrorTitle()));
        QCOMPARE(catcher.texts, QStringList(byBuild("Cannot save the file.", "Nem sikerült menteni a fájlt.")));
        QCOMPARE(catcher.icons, QList<int>{QMessageBox::Critical});
        // A failed save keeps the previous path as well as the form and the label.
        QCOMPARE(window->settings.filePath, priorPath);
        verifyPriorFileKept(prior);
        QCOMPARE(QFileInfo(name).isDir(), folder);
    }

    void cancelledDialogsChangeNothing() {
        const FormValues prior = sampleForm(2);
        openPriorFile(prior);
        writeFile(QStringLiteral("other.sms"), bytesOf(linesOf(sampleForm(1))));
        Modal::MessageBoxCatcher catcher;

        // A null name with Cancel makes the next dialog return without a choice.
        answerFileDialog(QString(), Answer::Cancel);
        window->save();
        QCOMPARE(window->settings.filePath, QStringLiteral("prior.sms"));
        // The cancelled save wrote nothing: only the two files made before it exist.
        QCOMPARE(QDir().entryList(QDir::Files), QStringList({"other.sms", "prior.sms"}));

        answerFileDialog(QString(), Answer::Cancel);
        window->openfile();
        // After a cancelled open, the test requires a null `filePath`, yet the form, the file name
        // and the label stay as before.
        QVERIFY(window->settings.filePath.isNull());
        verifyPriorFileKept(prior);
        QVERIFY(catcher.texts.isEmpty());
    }

    void load_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<FormValues>("expected"); // the form after a successful load

        // Before each load the window shows the prior form (variant 2).
        const FormValues form = sampleForm(1);
        const QStringList lines = linesOf(form);
        const QByteArray file = bytesOf(lines);
        // Line index of the first radio, after 55 edit lines and 48 check-box lines. `radioLine`
        // and `checkLine` give file line indexes, so the form index is the line index minus 103 or
        // minus 55.
        const int firstRadio = 55 + 48;
        const auto radioLine = [&](const char *name) { return firstRadio + FormLayout::radioNames().indexOf(name); };
        const auto checkLine = [&](const char *name) { return 55 + FormLayout::checkNames().indexOf(name); };
        const auto withLine = [&](int index, const QString &line) {
            QStringList changed = lines;
            changed[index] = line;
            return changed;
        };

        QTest::newRow("CR LF line ends") << file << true << form;
        // Drops the final CR LF, so the last line has no line end.
        QTest::newRow("no line end after the last line") << file.chopped(2) << true << form;
        QTest::newRow("LF line ends") << bytesOf(lines, "\n") << true << form;
        // One more empty line makes 152 lines, which must be refused like 150 lines or an empty
        // file.
        QTest::newRow("152 lines") << file + "\r\n" << false << form;
        QTest::newRow("150 lines") << bytesOf(lines.mid(0, 150)) << false << form;
        QTest::newRow("empty file") << QByteArray() << false << form;

        // Line 151 is b4's. This form has output 4 monostable (k4 "1", b4 "0"), the prior form
        // bistable: a dash line taken as "1" would leave b4 checked.
        QVERIFY(form.radios.last() == false && form.radios.at(46));
        // Index 150 is the last line, b4's. A dash line there is accepted, and b4 ends up
        // unchecked as the file's form requires.
        QTest::newRow("dash line as line 151") << bytesOf(withLine(150, "---")) << true << form;
        QTest::newRow("lines after the dash line ignored") << bytesOf(withLine(150, "---")) + "1\r\nmore\r\n"
                                                           << true << form;
        // Index 99 falls among the check-box lines (55 to 102), and index 20 among the edits, so a
        // dash line there makes the file refused.
        QTest::newRow("dash line earlier") << bytesOf(withLine(99, "---")) << false << form;
        QTest::newRow("dash line as an edit's text") << bytesOf(withLine(20, "---")) << false << form;

        QStringList longLines = withLine(19, "----");
        // Lines longer than their edit's maximum are loaded cut to it: "123456" becomes "1234" in
        // `m_pin`.
        longLines[1] = QStringLiteral("123456"); // m_pin takes four characters
        FormValues longer = form;
        longer.edits[1] = QStringLiteral("1234");
        longer.edits[19] = QStringLiteral("----");
        QTest::newRow("longer lines cut, four dashes are text") << bytesOf(longLines) << true << longer;

        // However long a line is, its edit cuts it, up to a file of 1 MiB in all.
        FormValues cut = form;
        // `m_nev` is not in the short-edit table, so any long line of 'n' characters ends up as 16
        // of them.
        cut.edits[3] = QString(16, QLatin1Char('n')); // m_nev
        for (int length : {1024, 1025, 5000}) {
            QTest::addRow("line of %d characters cut", length)
                << bytesOf(withLine(3, QString(length, QLatin1Char('n')))) << true << cut;
        }
        const qsizetype mebibyteLine = (1 << 20) - bytesOf(withLine(3, QString())).size();
        const QByteArray mebibyte = bytesOf(withLine(3, QString(mebibyteLine, QLatin1Char('n'))));
        QCOMPARE(mebibyte.size(), 1 << 20);
        QTest::newRow("file of 1 MiB") << mebibyte << true << cut;

        // tc4_7 and tc1_10 are checked in the variant-1 form (every third box).
        QVERIFY(form.checks.at(checkLine("tc4_7") - 55) && form.checks.at(checkLine("tc1_10") - 55));
        // Only a line that is exactly "1" checks a box. Every variant below, padded, empty, "01"
        // or a word, leaves the box unchecked, and the file still loads.
        const QString paddedOne = QStringLiteral("1") + QString(2000, QLatin1Char(' '));
        const QList<std::pair<QByteArray, QString>> notOne{{"\" 1\"", " 1"},   {"\"1 \"", "1 "},
                                                           {"\"yes\"", "yes"}, {"\"\"", ""},
                                                           {"\"01\"", "01"},   {"1 and 2000 spaces", paddedOne}};
        for (const auto &[label, line] : notOne) {
            QStringList changed = withLine(checkLine("tc4_7"), line);
            changed[checkLine("tc1_10")] = line;
            FormValues expected = form;
            expected.checks[checkLine("tc4_7") - 55] = false;
            expected.checks[checkLine("tc1_10") - 55] = false;
            QTest::addRow("check-box line %s", label.constData()) << bytesOf(changed) << true << expected;
        }

        // Row 3: on output 4 in this form ((3 + 1) % 5), on output 0 in the prior one.
        QVERIFY(form.radios.at(radioLine("r3_4") - firstRadio));
        FormValues rowKept = form;
        rowKept.radios[radioLine("r3_4") - firstRadio] = false;
        rowKept.radios[radioLine("r3_0") - firstRadio] = true;
        const QList<std::pair<QByteArray, QString>> radioNotOne{
            {"\"0\"", "0"}, {"\" 1\"", " 1"}, {"\"true\"", "true"}, {"\"\"", ""}, {"1 and 2000 spaces", paddedOne}};
        for (const auto &[label, line] : radioNotOne) {
            QTest::addRow("radio line %s keeps the prior choice", label.constData())
                << bytesOf(withLine(radioLine("r3_4"), line)) << true << rowKept;
        }
        // Row 2: r2_2 comes before r2_1 in the list; the later "1" wins.
        QStringList twoOnes = lines;
        // Writes "1" for r2_2 and r2_1 and "0" for r2_3, which this form otherwise has checked ((2
        // + 1) % 5 = 3). Since r2_1 comes later, it ends up as the row's only checked radio.
        for (const char *name : {"r2_2", "r2_3", "r2_1"})
            twoOnes[radioLine(name)] = QString::number(QByteArray(name) != "r2_3");
        FormValues laterWins = form;
        for (const char *name : {"r2_4", "r2_3", "r2_2", "r2_0"})
            laterWins.radios[radioLine(name) - firstRadio] = false;
        laterWins.radios[radioLine("r2_1") - firstRadio] = true;
        QTest::newRow("two radios of a row set") << bytesOf(twoOnes) << true << laterWins;
    }

    void load() {
        QFETCH(QByteArray, content);
        QFETCH(bool, loads);
        QFETCH(FormValues, expected);
        const FormValues prior = sampleForm(2);
        openPriorFile(prior);
        writeFile(QStringLiteral("case.sms"), content);
        // Read-only permissions show that loading opens the file for reading only.
        QCOMPARE(::chmod("case.sms", 0444), 0); // only read, so it may be read-only
        // A stale `dataText` must be cleared by a successful load and kept by a refused one.
        window->settings.dataText = QStringLiteral("stale");
        // Starting from tab 3 shows that every load, even a refused one, returns to tab 0.
        window->ui->tabWidget->setCurrentIndex(3);

        Modal::MessageBoxCatcher catcher;
        window->settings.filePath = QStringLiteral("case.sms");
        window->loadSmsFile();

        QCOMPARE(window->ui->tabWidget->currentIndex(), 0);
        // The path is kept even when the load fails; only the form, `fileName` and the label stay
        // as before.
        QCOMPARE(window->settings.filePath, QStringLiteral("case.sms"));
        if (loads) {
            QVERIFY(catcher.texts.isEmpty());
            QCOMPARE(formOf(*window), expected);
            QCOMPARE(window->settings.fileName, QStringLiteral("case.sms"));
            QCOMPARE(window->fileLabel->text(), QStringLiteral("case.sms"));
            QVERIFY(window->settings.dataText.isEmpty());
        } else {
            QCOMPARE(catcher.titles, QStringList(fileErrorTitle()));
            QCOMPARE(catcher.texts, QStringList(syntaxText()));
            QCOMPARE(catcher.icons, QList<int>{QMessageBox::Critical});
            verifyPriorFileKept(prior);
            QCOMPARE(window->settings.dataText, QStringLiteral("stale"));
        }
    }

    void costlyFileRefusedAtOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("151 lines, 1 MiB and a byte") << "over 1 MiB";
        QTest::newRow("1 GB sparse file") << "sparse";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a FIFO") << "link to a fifo";
        QTest::newRow("link to /dev/zero") << "link to /dev/zero";
        QTest::newRow("link to a terminal") << "terminal";
        QTest::newRow("file under another program's lease") << "lease";
    }

    // Refused, and a terminal or a FIFO not even opened; a leased file without waiting for its lease.
    void costlyFileRefusedAtOnce() {
        QFETCH(QString, kind);
        const FormValues prior = sampleForm(2);
        openPriorFile(prior);
        // Made for every kind, so the final check also proves that no load touched the terminal.
        WatchedTerminal terminal;
        QVERIFY(terminal.isValid());
        // Empty unless the lease row runs; at the end of the test it kills the holder, which drops
        // the lease.
        std::optional<LeaseHolder> lease;
        if (kind == QLatin1String("terminal")) {
            QVERIFY(terminal.linkAt(QStringLiteral("case.sms")));
        } else if (kind == QLatin1String("lease")) {
            writeFile(QStringLiteral("case.sms"), bytesOf(linesOf(sampleForm(1))));
            // Skips the row where this file system or user cannot take a lease.
            if (!lease.emplace(QStringLiteral("case.sms")).isHeld)
                QSKIP("Leases cannot be taken here");
        } else {
            makeCostlyFile(kind, QStringLiteral("case.sms"));
        }
        // Built on whatever now sits at "case.sms". The load must finish within `lateMs`, and
        // `fifo.opened()` must stay false.
        const LateFifoEnd fifo(QStringLiteral("case.sms"));
        QVERIFY(fifo.isValid());

        Modal::MessageBoxCatcher catcher;
        window->settings.filePath = QStringLiteral("case.sms");
        QElapsedTimer clock;
        clock.start();
        window->loadSmsFile();
        // The elapsed time must stay under `lateMs`, so the load refused the file without waiting
        // on it.
        QVERIFY2(clock.elapsed() < LateFifoEnd::lateMs, qPrintable(QStringLiteral("took %1 ms").arg(clock.elapsed())));
        QVERIFY(!fifo.opened());
        QCOMPARE(catcher.titles, QStringList(fileErrorTitle()));
        QCOMPARE(catcher.texts, QStringList(syntaxText()));
        QCOMPARE(window->settings.filePath, QStringLiteral("case.sms"));
        verifyPriorFileKept(prior);
        QVERIFY(!terminal.opened());
    }

    void missingFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("reported");
        QTest::newRow("another file") << "gone.sms" << true;
        QTest::newRow("the current file, deleted") << "prior.sms" << true;
        // Only the exact default name goes unreported when missing. The same file named "./" plus
        // the name is reported, so the comparison is by string.
        QTest::newRow("the default file") << defaultFile << false;
        QTest::newRow("the default file by another path") << "./" + defaultFile << true;
    }

    void missingFile() {
        QFETCH(QString, path);
        QFETCH(bool, reported);
        const FormValues prior = sampleForm(2);
        openPriorFile(prior);
        // Removing the prior file makes the row that names "prior.sms" reload a current file that
        // is gone.
        QVERIFY(QFile::remove(QStringLiteral("prior.sms")));

        Modal::MessageBoxCatcher catcher;
        window->settings.filePath = path;
        window->loadSmsFile();
        QCOMPARE(catcher.texts, reported ? QStringList(missingText()) : QStringList());
        if (reported) {
            QCOMPARE(catcher.titles, QStringList(fileErrorTitle()));
            QCOMPARE(catcher.icons, QList<int>{QMessageBox::Critical});
        }
        QCOMPARE(window->settings.filePath, path);
        verifyPriorFileKept(prior);
    }

    void loadSelectsTheOperator_data() {
        QTest::addColumn<int>("comboBefore");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("operatorIndex");
        // Each row gives the combo index before the load, the number in edit 0, and the index
        // expected after it. Only an exact preset number selects 0, 1 or 2; a space, a plus sign
        // or an empty number selects 3.
        QTest::newRow("T-Mobile") << 3 << "36309888000" << 0;
        QTest::newRow("Telenor") << 0 << "36209300099" << 1;
        QTest::newRow("Vodafone") << 0 << "36709996500" << 2;
        QTest::newRow("Telenor from Other") << 3 << "36209300099" << 1;
        QTest::newRow("space inside") << 0 << "3620 9300099" << 3;
        QTest::newRow("leading plus") << 1 << "+36209300099" << 3;
        QTest::newRow("empty") << 2 << "" << 3;
        QTest::newRow("other number, Other already chosen") << 3 << "1234" << 3;
    }

    void loadSelectsTheOperator() {
        QFETCH(int, comboBefore);
        QFETCH(QString, number);
        QFETCH(int, operatorIndex);
        window = std::make_unique<MainWindow>();
        window->ui->smskp_combo->setCurrentIndex(comboBefore);
        // Index 3 is the only one that enables the number edit, before and after the load.
        QCOMPARE(window->ui->smskp->isEnabled(), comboBefore == 3);

        FormValues form = sampleForm(1);
        form.edits[0] = number;
        writeFile(QStringLiteral("case.sms"), bytesOf(linesOf(form)));
        window->settings.filePath = QStringLiteral("case.sms");
        window->loadSmsFile();

        QCOMPARE(window->ui->smskp_combo->currentIndex(), operatorIndex);
        QCOMPARE(window->ui->smskp->text(), number);
        QCOMPARE(window->ui->smskp->isEnabled(), operatorIndex == 3);
        // Choosing the operator must not change the loaded form, the number included.
        QCOMPARE(formOf(*window), form);
    }

    void startUp_data() {
        QTest::addColumn<QString>("defaultFileKind"); // "none", "good", "bad", "folder", "terminal" or costly
        QTest::addColumn<bool>("reported");
        QTest::newRow("no default file") << "none" << false;
        QTest::newRow("well-formed default file") << "good" << false;
        QTest::newRow("default file of 150 lines") << "bad" << true;
        QTest::newRow("folder of that name") << "folder" << true;
        QTest::newRow("1 GB sparse default file") << "sparse" << true;
        QTest::newRow("FIFO of that name") << "fifo" << true;
        QTest::newRow("link to /dev/zero of that name") << "link to /dev/zero" << true;
        QTest::newRow("link to a terminal of that name") << "terminal" << true;
    }

    void startUp() {
        QFETCH(QString, defaultFileKind);
        QFETCH(bool, reported);
        FormValues form = sampleForm(1);
        // Vodafone's number, so a successful start-up load selects combo index 2.
        form.edits[0] = QStringLiteral("36709996500");
        const QStringList lines = linesOf(form);
        WatchedTerminal terminal;
        QVERIFY(terminal.isValid());
        if (defaultFileKind == QLatin1String("terminal"))
            QVERIFY(terminal.linkAt(defaultFile));
        else if (defaultFileKind == QLatin1String("good"))
            writeFile(defaultFile, bytesOf(lines));
        else if (defaultFileKind == QLatin1String("bad"))
            writeFile(defaultFile, bytesOf(lines.mid(1)));
        else if (defaultFileKind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(defaultFile));
        else if (defaultFileKind != QLatin1String("none"))
            makeCostlyFile(defaultFileKind, defaultFile);
        // Built after the default-file slot is filled. The constructor must not open it and must
        // finish within `lateMs`.
        const LateFifoEnd fifo(defaultFile);
        QVERIFY(fifo.isValid());

        // Any warning mentioning `QIODevice` fails this test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QIODevice")));
        Modal::MessageBoxCatcher catcher;
        QElapsedTimer clock;
        clock.start();
        window = std::make_unique<MainWindow>();
        QVERIFY2(clock.elapsed() < LateFifoEnd::lateMs, qPrintable(QStringLiteral("took %1 ms").arg(clock.elapsed())));
        QVERIFY(!fifo.opened());
        // The box was shown and closed inside the constructor, before the window was ever shown.
        QVERIFY(!window->isVisible());
        QVERIFY(!terminal.opened());
        QCOMPARE(catcher.texts, reported ? QStringList(syntaxText()) : QStringList());
        if (reported)
            QCOMPARE(catcher.titles, QStringList(fileErrorTitle()));

        const bool loaded = defaultFileKind == QLatin1String("good");
        QCOMPARE(formOf(*window), loaded ? form : FormValues::defaults());
        QCOMPARE(window->fileLabel->text(), loaded ? defaultFile : noFileText());
        // The default path and name are stored even when nothing was loaded. The label then shows
        // the no-file text.
        QCOMPARE(window->settings.filePath, defaultFile);
        QCOMPARE(window->settings.fileName, defaultFile);
        QCOMPARE(window->ui->smskp_combo->currentIndex(), loaded ? 2 : 0);
        QVERIFY(!window->ui->smskp->isEnabled());
        // Port settings shown on start-up in every row, whatever happened to the default file.
        QCOMPARE(window->portLabel->text(), QStringLiteral("COM1  Baud: 1200"));
        // The window can still be shown and exposed after the constructor's box was dismissed.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // The suite's guard: a message box that nobody answers ends the test program within seconds,
    // naming the box, rather than holding it until the runner's time-out. Tried on this program, run
    // again to show a box of its own.
    void unansweredBoxEndsTheProgram() {
        // Branch taken only in the child process, which is started with this variable set. The box
        // should be ended by the suite's guard, so reaching `QFAIL` means the box closed on its
        // own.
        if (qEnvironmentVariableIsSet("SHOW_UNANSWERED_BOX")) {
            QMessageBox::warning(nullptr, QStringLiteral("Guard check"), QStringLiteral("Nobody answers this box."));
            QFAIL("the box closed by itself");
        }
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SHOW_UNANSWERED_BOX"), QStringLiteral("1"));
        // Turns off QTest's stack dump, so the child's crash output stays short and easy to
        // search.
        environment.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        // Runs this same test binary with only this test function, and collects its output on a
        // single channel.
        program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("unansweredBoxEndsTheProgram")});
        // Kills and reaps the child even when a check below fails early.
        const auto stop = qScopeGuard([&] {
            program.kill();
            program.waitForFinished();
        });
        // The guard's 10 s, and a wide margin against a hang.
        QVERIFY2(program.waitForFinished(60000), "the box held the program");
        const QByteArray output = program.readAll();
        // The guard must end the child as a crash, and its output must name the box's title and
        // text.
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QVERIFY2(output.contains("\"Guard check\": \"Nobody answers this box.\""), output.constData());
    }
};

// `QTEST_MAIN` supplies `main`, which creates the application object that the windows and boxes
// need.
QTEST_MAIN(TestMainWindowFile)
#include "tst_mainwindowfile.moc"
