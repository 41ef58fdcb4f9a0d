// The sound server's output when the server does not answer: opening it
// fails (and the device goes on to the next output) instead of waiting for
// ever, which would also hold up the program's exit.
#include "platform/audio/PulseAudioOutput.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A socket where a server should be, that takes connections and never says a word.
class SilentServer {
public:
    explicit SilentServer(const QString& path) {
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        std::copy(name.begin(), name.end(), address.sun_path);
        listening_ = socket_ >= 0 &&
                     ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(socket_, 4) == 0;
    }
    ~SilentServer() {
        if (socket_ >= 0) {
            ::close(socket_);
        }
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool listening() const { return listening_; }

private:
    int socket_ = -1;
    bool listening_ = false;
};

TEST(PulseAudioOutput, AServerThatNeverAnswersIsGivenUp) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("native"));
    SilentServer server(path);
    ASSERT_TRUE(server.listening());
    const QByteArray previous = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:" + path.toLocal8Bit());

    EXPECT_EQ(platform::PulseAudioOutput::opener()(44100, 4410), nullptr);

    if (previous.isNull()) {
        qunsetenv("PULSE_SERVER");
    } else {
        qputenv("PULSE_SERVER", previous);
    }
}

} // namespace
