/*
 * Starts a private dbus-daemon session bus for a test X display and finds widgets through the
 * AT-SPI accessibility bus that Qt programs on that session join. The constructor launches the
 * daemon with its socket inside the folder and records the bus address only once that socket
 * appears; Running and Find both depend on that address. Find connects to the session bus, asks it
 * for the accessibility bus address, then walks the accessible tree breadth-first from the
 * registry root. Each helper makes one blocking D-Bus call and turns an unanswered call into an
 * empty result, and connections are named after the session address so the destructor can drop
 * them.
 */
#include "tests/ui/accessible_widgets.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>

#include <chrono>
#include <deque>
#include <regex>
#include <utility>

#include "tests/support/peers.h"
#include "tests/support/xvfb_display.h"

namespace wholeprogram {
namespace {

using namespace std::chrono_literals;

// A call that gets no reply within 3 s comes back as an error reply, which Answer treats as no
// answer, so one stuck program cannot stall a search for long.
constexpr int kCallTimeoutMs = 3000;
constexpr unsigned kStateShowing = 25;  // in the first word of an accessible's states
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";

// One accessible object, addressed by the bus name of the program owning it and its object path,
// the same pair GetChildren answers with.
struct Node {
    QString service, path;
};

QDBusMessage Call(const QDBusConnection& bus, const Node& node, const char* interface, const char* method,
                  const QList<QVariant>& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(node.service, node.path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, kCallTimeoutMs);
}

// The first argument of a reply, when the call was answered.
std::optional<QVariant> Answer(const QDBusMessage& reply) {
    // Error replies, timeouts included, and replies without arguments all come back empty, so
    // callers need no separate error check.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return reply.arguments().first();
}

// GetChildren answers an array of (bus name, object path) structures, read one by one; an
// unanswered call gives no children, so the search simply does not go below that node.
std::vector<Node> Children(const QDBusConnection& bus, const Node& node) {
    std::vector<Node> children;
    const std::optional<QVariant> answer = Answer(Call(bus, node, kAccessible, "GetChildren"));
    if (!answer) return children;
    const QDBusArgument list = answer->value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString service;
        QDBusObjectPath path;
        list.beginStructure();
        list >> service >> path;
        list.endStructure();
        children.push_back({service, path.path()});
    }
    list.endArray();
    return children;
}

// An unanswered call gives an empty string, which only an empty wanted role would match.
QString Text(const QDBusConnection& bus, const Node& node, const char* method) {
    const std::optional<QVariant> answer = Answer(Call(bus, node, kAccessible, method));
    return answer ? answer->toString() : QString();
}

// Name is a property, so it is read through the standard Properties.Get, whose answer is a variant
// wrapping the string, hence the unwrapping.
QString Name(const QDBusConnection& bus, const Node& node) {
    const std::optional<QVariant> answer =
        Answer(Call(bus, node, "org.freedesktop.DBus.Properties", "Get", {QString(kAccessible), QString("Name")}));
    return answer ? answer->value<QDBusVariant>().variant().toString() : QString();
}

// GetState answers a list of 32-bit words; only the first is tested for the showing bit, and no
// answer or an empty list counts as not showing.
bool Showing(const QDBusConnection& bus, const Node& node) {
    const std::optional<QVariant> answer = Answer(Call(bus, node, kAccessible, "GetState"));
    if (!answer) return false;
    const QDBusArgument words = answer->value<QDBusArgument>();
    QList<uint> states;
    words >> states;
    return !states.isEmpty() && (states.first() & (1u << kStateShowing)) != 0;
}

std::optional<ScreenRect> Extents(const QDBusConnection& bus, const Node& node) {
    const std::optional<QVariant> answer =
        Answer(Call(bus, node, "org.a11y.atspi.Component", "GetExtents", {QVariant::fromValue(uint(0))}));
    if (!answer) return std::nullopt;
    const QDBusArgument box = answer->value<QDBusArgument>();
    ScreenRect rect;
    box.beginStructure();
    box >> rect.x >> rect.y >> rect.width >> rect.height;
    box.endStructure();
    // A zero or negative size counts as not on the screen, so Find keeps looking instead of
    // returning this node.
    if (rect.width <= 0 || rect.height <= 0) return std::nullopt;
    return rect;
}

}  // namespace

AccessibleWidgets::AccessibleWidgets(const std::filesystem::path& folder, const std::string& display)
    : folder_(folder) {
    std::filesystem::create_directories(folder_);
    // Replacing the permissions leaves owner read, write and search only, with nothing for group
    // or others.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    const std::filesystem::path socket = folder_ / "bus";
    // The accessibility bus the session starts on demand puts its socket in the runtime folder.
    daemon_ = testsupport::StartProgram(testsupport::FindProgram("dbus-daemon"),
                                        {"--session", "--nofork", "--address=unix:path=" + socket.string()},
                                        {"XDG_RUNTIME_DIR=" + folder_.string(), "DISPLAY=" + display},
                                        (folder_ / "dbus.log").string());
    // The address stays empty unless the daemon started and its socket appeared within 10 s;
    // Running is then false and Find returns nothing.
    if (daemon_ > 0 && testsupport::WaitFor([&] { return std::filesystem::exists(socket); }, 10s))
        address_ = "unix:path=" + socket.string();
}

AccessibleWidgets::~AccessibleWidgets() {
    const QString name = QString::fromStdString(address_);
    // Drops both connections Find opened under these names, before the daemon they lead to is
    // ended.
    QDBusConnection::disconnectFromBus(name);
    QDBusConnection::disconnectFromBus(name + "/a11y");
    testsupport::EndProgram(daemon_);
}

std::vector<std::string> AccessibleWidgets::ProgramEnvironment() const {
    return {"DBUS_SESSION_BUS_ADDRESS=" + address_, "XDG_RUNTIME_DIR=" + folder_.string(),
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
}

std::optional<ScreenRect> AccessibleWidgets::Find(const std::string& role, const std::string& namePattern) const {
    if (!Running()) return std::nullopt;
    const QString session = QString::fromStdString(address_);
    // Connecting under a name already in use returns that connection, so repeated Find calls share
    // one connection per bus.
    const QDBusConnection sessionBus = QDBusConnection::connectToBus(session, session);
    const std::optional<QVariant> address =
        Answer(Call(sessionBus, {"org.a11y.Bus", "/org/a11y/bus"}, "org.a11y.Bus", "GetAddress"));
    if (!address) return std::nullopt;
    const QDBusConnection bus = QDBusConnection::connectToBus(address->toString(), session + "/a11y");
    if (!bus.isConnected()) return std::nullopt;
    // Every program of the session hangs below the registry's root.
    std::deque<Node> waiting;
    for (Node& program : Children(bus, {"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"}))
        waiting.push_back(std::move(program));
    const QString wantedRole = QString::fromStdString(role);
    const std::regex wantedName(namePattern);
    // Children are queued after their parent is checked, so shallower widgets are found before
    // deeper ones; a node that matches but has no extents still has its children searched.
    while (!waiting.empty()) {
        const Node node = std::move(waiting.front());
        waiting.pop_front();
        // regex_match must match the whole name, so "Disque" matches "Disque" but not "Disque 1";
        // the short-circuit means role and state are asked only of nodes whose name matches.
        if (std::regex_match(Name(bus, node).toStdString(), wantedName) && Text(bus, node, "GetRoleName") == wantedRole &&
            Showing(bus, node))
            if (std::optional<ScreenRect> rect = Extents(bus, node)) return rect;
        for (Node& child : Children(bus, node)) waiting.push_back(std::move(child));
    }
    return std::nullopt;
}

}  // namespace wholeprogram
