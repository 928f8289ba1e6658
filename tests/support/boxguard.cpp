// Linked into every test program: a message box that nobody answers would hold the program until
// the test runner's time-out, minutes later, so it ends the program in seconds, naming the box.

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

namespace {

// Boxes answered by the tests close within milliseconds; the margin is for loaded machines.
constexpr int unansweredAfterMs = 10000;

class BoxGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                // The box is the timer's context: a box closed and destroyed stops it.
                QTimer::singleShot(unansweredAfterMs, box, [box] {
                    if (box->isVisible())
                        qFatal("Message box left unanswered for %d ms: \"%s\": \"%s\"", unansweredAfterMs,
                               qPrintable(box->windowTitle()), qPrintable(box->text()));
                });
            }
        }
        return false;
    }
};

void installBoxGuard() {
    qApp->installEventFilter(new BoxGuard(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installBoxGuard)
