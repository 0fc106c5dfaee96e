#include "platform/qt/gui_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <utility>

#include "platform/dispatch.h"
#include "platform/message_loop.h"

namespace platform {

// Marks the bridge busy for a scope. A notifier that fires meanwhile (Qt's events processed
// by the work inside, a modal dialog say) is switched off until the scope ends, so it neither
// calls back into the same drain nor fires again and again for what the drain leaves. The
// notifiers are left alone otherwise: switching one off and on makes Qt's loop look at its
// descriptors anew, which every drain would pay for.
class GuiEventBridge::Busy {
public:
    explicit Busy(GuiEventBridge& bridge) : bridge_(bridge) { bridge_.busy_ = true; }
    ~Busy() {
        bridge_.busy_ = false;
        for (QSocketNotifier* notifier : std::as_const(bridge_.silenced_)) notifier->setEnabled(true);
        bridge_.silenced_.clear();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    GuiEventBridge& bridge_;
};

GuiEventBridge::GuiEventBridge(QObject* parent)
    : QObject(parent),
      dispatcherNotifier_(new QSocketNotifier(Dispatcher::Main().EventFd(), QSocketNotifier::Read, this)),
      loopNotifier_(new QSocketNotifier(MessageLoop::Current().PollDescriptor(), QSocketNotifier::Read, this)),
      postHold_(new QTimer(this)) {
    connect(dispatcherNotifier_, &QSocketNotifier::activated, this, &GuiEventBridge::DrainDispatcher);
    postHold_->setSingleShot(true);
    postHold_->setTimerType(Qt::PreciseTimer);
    postHold_->setInterval(kPostHold);
    connect(postHold_, &QTimer::timeout, this, [] { Dispatcher::Main().ReleasePosts(); });
    connect(loopNotifier_, &QSocketNotifier::activated, this, &GuiEventBridge::DrainLoop);
    Dispatcher::Main().SetForeignPump([this] { PumpQtEvents(); });
    // A component's wait on the GUI thread's loop does not see the dispatcher's descriptor:
    // it serves other threads' calls here, so none of them waits for the component.
    MessageLoop::Current().SetForeignPump([this] {
        PumpQtEvents();
        Dispatcher::Main().ProcessMessages();
    });
}

GuiEventBridge::~GuiEventBridge() {
    Dispatcher::Main().ReleasePosts();
    Dispatcher::Main().SetForeignPump({});
    MessageLoop::Current().SetForeignPump({});
}

void GuiEventBridge::Silence(QSocketNotifier* notifier) {
    notifier->setEnabled(false);
    silenced_.insert(notifier);
}

void GuiEventBridge::PumpQtEvents() {
    if (busy_) return;
    Busy busy(*this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void GuiEventBridge::DrainDispatcher() {
    if (busy_) return Silence(dispatcherNotifier_);
    Busy busy(*this);
    if (Dispatcher::Main().ProcessMessages() == 0) return;
    // Posts that follow within the hold are served together when it ends, with one wake-up.
    Dispatcher::Main().HoldPosts();
    postHold_->start();
}

void GuiEventBridge::DrainLoop() {
    if (busy_) return Silence(loopNotifier_);
    MessageLoop& loop = MessageLoop::Current();
    MessageLoop::Step step = MessageLoop::Step::Dispatched;
    {
        Busy busy(*this);
        for (int i = 0; i < kLoopItemsPerRound; ++i) {
            step = loop.ProcessOne();
            if (step != MessageLoop::Step::Dispatched) break;
        }
    }
    // The GUI thread's loop never runs its own Run(): a quit asked of it ends Qt's loop. The
    // request stays pending, so the notifier is left off instead of firing for it forever.
    if (step == MessageLoop::Step::Quit) {
        loopNotifier_->setEnabled(false);
        QCoreApplication::exit(0);
    }
}

}  // namespace platform
