#pragma once

// An owner program of the selection tests (clipboard_owner on X11, wayland_clipboard_owner on
// Wayland), heard line by line and stopped when it goes out of scope.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace drevalo::testing {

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
