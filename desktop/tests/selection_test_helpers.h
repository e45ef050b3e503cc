#pragma once

// What the X11 and the Wayland selection reader's tests share: the owner program they start
// (clipboard_owner, wayland_clipboard_owner). A long text shows in a failure by its head and
// length, as every Qt text does (testing/qt_printers.h).

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace drevalo::testing {

// An owner program, heard line by line and stopped when it goes out of scope.
class OwnerProgram {
public:
    OwnerProgram(
        const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, arguments);
    }
    ~OwnerProgram() {
        process_.kill();
        process_.waitForFinished();
    }
    OwnerProgram(const OwnerProgram&) = delete;
    OwnerProgram& operator=(const OwnerProgram&) = delete;

    // Whether the owner has said `line`, waiting for it up to ten seconds.
    bool Said(const QByteArray& line) {
        for (int i = 0; i < 100; ++i) {
            while (process_.canReadLine()) {
                if (process_.readLine().trimmed() == line) {
                    return true;
                }
            }
            process_.waitForReadyRead(100);
        }
        return false;
    }

    void EndInput() { process_.closeWriteChannel(); }
    bool Finished() { return process_.waitForFinished(10000); }

private:
    QProcess process_;
};

} // namespace drevalo::testing
