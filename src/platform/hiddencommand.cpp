#include "platform/platform.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// Lives on the receiver's thread as a child of the context. The worker may post to it only
// under the mailbox's lock, and the relay clears the mailbox under the same lock when it is
// destroyed, so a result never reaches an object that is gone.
class Relay;

struct Mailbox {
    std::mutex lock;
    Relay* relay = nullptr;
};

class Relay : public QObject {
public:
    Relay(QObject* context, std::shared_ptr<Mailbox> mailbox,
          std::function<void(const HiddenCommandResult&)> done)
        : QObject(context), mailbox_(std::move(mailbox)), done_(std::move(done))
    {
        mailbox_->relay = this;
    }

    ~Relay() override
    {
        std::lock_guard<std::mutex> guard(mailbox_->lock);
        mailbox_->relay = nullptr;
    }

    void deliver(const HiddenCommandResult& result)
    {
        auto done = std::move(done_);
        deleteLater();
        if (done)
            done(result);
    }

private:
    std::shared_ptr<Mailbox> mailbox_;
    std::function<void(const HiddenCommandResult&)> done_;
};

} // namespace

void run_hidden_command_async(QObject* context, const QString& command_line,
                              std::function<void(const HiddenCommandResult&)> done)
{
    auto mailbox = std::make_shared<Mailbox>();
    new Relay(context, mailbox, std::move(done));
    std::thread([mailbox, command_line] {
        const HiddenCommandResult result = run_hidden_command(command_line);
        std::lock_guard<std::mutex> guard(mailbox->lock);
        if (Relay* relay = mailbox->relay) {
            QMetaObject::invokeMethod(
                relay, [relay, result] { relay->deliver(result); }, Qt::QueuedConnection);
        }
    }).detach();
}

} // namespace platform
