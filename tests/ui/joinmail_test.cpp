// The mailing-list dialog: the address checks, the three messages as a real mail server
// receives them, and a server that never answers while the window keeps answering.
#include "ui/dialogs/joinmail.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "platform/qt/gui_loop.h"
#include "platform/qt/scripted_prompts.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/peers.h"
#include "tests/support/python_module.h"
#include "tests/support/smtp_peer.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/dialog_test_support.h"

namespace {

using testsupport::SmtpPeer;

// Loads the program's own text for a message number, so the expected prompts match what the dialog
// shows without the test keeping a copy.
QString Text(int number) { return QString::fromStdString(engine::LoadMessage(number)); }

TEST(JoinmailTest, TheAddressIsCheckedBeforeAnythingIsSent) {
    // Each case pairs an input with the number RefusedAddressMessage must return. The well-formed
    // addresses expect zero, and the empty one has a number of its own. Every other form shares
    // one number: line breaks, a tab, DEL, a display name, angle brackets, a space, two @ signs,
    // or an empty part on either side of the @.
    const struct {
        const char* address;
        int message;
    } cases[] = {
        {"", 65196},
        {"lecteur.exemple.fr", 65197},
        {"lecteur@exemple.fr\r\nBcc: tous@exemple.fr", 65197},
        {"lecteur@exemple.fr\nX-Injected: 1", 65197},
        {"lecteur@exemple.fr\t", 65197},
        {"lecteur@exemple.fr\x7f", 65197},
        {"lecteur@exemple.fr", 0},
        {"l\xC3\xA9a.o'neil+liste@exemple.fr", 0},
        // Only the bare address: anything around it could steer the envelope.
        {"Jean Dupont <jean@exemple.fr>", 65197},
        {"me@x.example> RCPT TO:<victim@y.example", 65197},
        {"<me@x.example>", 65197},
        {"lecteur @exemple.fr", 65197},
        {"lecteur@exemple.fr@autre.fr", 65197},
        {"@exemple.fr", 65197},
        {"lecteur@", 65197},
    };
    // The address is streamed after each check, so a failure names the case that broke.
    for (const auto& c : cases)
        EXPECT_EQ(c.message, ui::RefusedAddressMessage(QString::fromUtf8(c.address))) << c.address;

    // The dialog stays open with the message shown and nothing sent (no server is there).
    platform::ScriptedPrompts prompts;
    ui::Tjoinmail dialog;
    // The port comes from ClosedLoopbackPort, so any attempt to send would fail and add a further
    // prompt, which the exact two-prompt check below would catch.
    dialog.SetServer({"liste@orvello.test", "127.0.0.1", testsupport::ClosedLoopbackPort(), 2000});
    dialog.show();
    dialog.Edit1->setText(QStringLiteral("sans-arobase"));
    dialog.Button1->click();
    dialog.Edit1->setText(QStringLiteral("me@x.example> RCPT TO:<victim@y.example"));
    dialog.Button1->click();
    // Both prompts are the refusal text, and there are only two, so the dialog refused both
    // addresses before it tried to connect.
    EXPECT_EQ(QStringList({Text(65197), Text(65197)}), prompts.shown);  // no failed send was told
    EXPECT_TRUE(dialog.isVisible());
    dialogtest::SaveScreenshot(dialog, QStringLiteral("joinmail"));
    // These are the subjects for choices 1 to 3; the send test below expects the same strings in
    // the messages the server receives.
    EXPECT_EQ("OVLMSG Subscribe", ui::MailingListSubject(1));
    EXPECT_EQ("OVLMSG UnSubscribe", ui::MailingListSubject(2));
    EXPECT_EQ("OVLMSG Comment", ui::MailingListSubject(3));
}

// Sets up the sending tests: SetUp creates a fresh GuiEventBridge for each test, and prompts_
// collects in shown every text the dialog puts up.
class JoinmailSendTest : public ::testing::Test {
protected:
    void SetUp() override {
            bridge_ = std::make_unique<platform::GuiEventBridge>();
    }
    std::unique_ptr<platform::GuiEventBridge> bridge_;
    platform::ScriptedPrompts prompts_;
};

// Sends one message for each radio button to a local aiosmtpd server, then checks the envelope
// sender, the recipient and the exact bytes of each message.
TEST_F(JoinmailSendTest, TheThreeMessagesReachTheListWithTheirSubjectsSenderAndText) {
    ORVELLO_NEED_PEER("python3");
    ORVELLO_NEED_PYTHON_MODULE("aiosmtpd");
    testsupport::TempDir temp;
    // The server runs under a Python that has aiosmtpd, working in the temporary folder; its log
    // explains a failed start.
    SmtpPeer server(testsupport::PythonWithModule("aiosmtpd"), temp.path());
    ASSERT_TRUE(server.Running()) << server.Log();

    ui::Tjoinmail dialog;
    // The last field is the one the silent-server test sets to 1500 and then sees at least 1400 ms
    // pass, so 10000 here gives a slow server ample time.
    dialog.SetServer({"liste@orvello.test", SmtpPeer::host(), server.port(), 10000});
    const struct {
        QRadioButton* radio;
        QString comment;
        std::string subject, text;
    } cases[] = {
        {dialog.RadioButton1, QString(), "OVLMSG Subscribe", ""},
        {dialog.RadioButton2, QStringLiteral("Au revoir"), "OVLMSG UnSubscribe", "Au revoir\r\n"},
        // The comment is the text, dotted lines stuffed on the wire, French letters in the
        // program's own encoding.
        {dialog.RadioButton3, QStringLiteral("Bonjour,\n.une ligne qui commence par un point\n\nMerci à vous"),
         "OVLMSG Comment", "Bonjour,\r\n.une ligne qui commence par un point\r\n\r\nMerci \xE0 vous\r\n"},
    };
    // One dialog serves all three sends. show() reopens it after each send has closed it, and the
    // comment box is reset every time, left empty for the subscription.
    for (const auto& c : cases) {
        dialog.show();
        c.radio->setChecked(true);
        dialog.Edit1->setText(QStringLiteral("lecteur@exemple.fr"));
        dialog.RichEdit1->setPlainText(c.comment);
        dialog.Button1->click();
        EXPECT_FALSE(dialog.isVisible());  // sent: the dialog closed
    }
    // Each send shows one confirmation, and all three confirmations are the same text.
    EXPECT_EQ(QStringList({Text(65198), Text(65198), Text(65198)}), prompts_.shown);

    // The ASSERT stops the test before the loop indexes past what actually arrived.
    const std::vector<SmtpPeer::Message> messages = server.WaitMessages(3);
    ASSERT_EQ(3u, messages.size()) << server.Log();
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].subject);
        EXPECT_EQ("lecteur@exemple.fr", messages[i].from);
        EXPECT_EQ(std::vector<std::string>{"liste@orvello.test"}, messages[i].to);
        // For the unsubscribe case, the content is the headers, a blank line, "Au revoir\r\n" from
        // the comment, and then one more "\r\n" sent before the dot. It therefore ends "Au
        // revoir\r\n\r\n", while the empty subscription ends with the blank line plus one "\r\n".
        EXPECT_EQ("To: liste@orvello.test\r\nFrom: lecteur@exemple.fr\r\nSubject: " + cases[i].subject +
                      "\r\nReply-To: lecteur@exemple.fr\r\n\r\n" + cases[i].text +
                      "\r\n",  // the line end always sent before ".", after the text's own
                  messages[i].content);
    }
}

// The peer accepts the connection but says nothing until its gate opens. With 1500 set, the click
// must return after at least 1400 ms, with one prompt shown and the dialog left as it was.
TEST_F(JoinmailSendTest, AServerThatNeverAnswersEndsInTheTimeOutWithTheWindowAnswering) {
    testsupport::LoopbackPeer silent({testsupport::LoopbackPeer::Gate()});
    ui::Tjoinmail dialog;
    dialog.SetServer({"liste@orvello.test", testsupport::LoopbackPeer::host(), silent.port(), 1500});
    dialog.show();
    dialog.RadioButton3->setChecked(true);
    dialog.Edit1->setText(QStringLiteral("lecteur@exemple.fr"));
    dialog.RichEdit1->setPlainText(QStringLiteral("mon commentaire"));

    // A timer of the window's thread keeps firing while the message waits for the server, and
    // the dialog refuses to close meanwhile.
    int ticks = 0, ticksWhileSending = 0;
    bool closedWhileSending = false;
    QTimer timer;
    // The timer belongs to the window's thread, so it ticks during the wait only if the send keeps
    // handling events. While Sending() is true, each tick tries to close the dialog and checks
    // that the send button is disabled.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (!dialog.Sending()) return;
        ++ticksWhileSending;
        dialog.reject();
        // The flag is OR-ed, so a single tick in which the dialog closed fails the test.
        closedWhileSending = closedWhileSending || !dialog.isVisible();
        EXPECT_FALSE(dialog.Button1->isEnabled());
    });
    // Ticking every 50 ms gives about 30 ticks over 1500 ms; requiring only 5 allows for a slow
    // machine.
    timer.start(50);
    QElapsedTimer clock;
    clock.start();
    dialog.Button1->click();
    // The click returns only when the send has ended, so this measures the whole wait.
    const qint64 elapsed = clock.elapsed();
    // The gate opens only after the measurement, so the peer stays silent for the entire send.
    silent.OpenGate();

    // The bound sits 100 ms under the 1500 set above, to allow for timer granularity.
    EXPECT_GE(elapsed, 1400);
    EXPECT_GE(ticksWhileSending, 5);
    EXPECT_FALSE(closedWhileSending);
    EXPECT_TRUE(dialog.isVisible());  // the text is still there to send again
    EXPECT_EQ(QStringLiteral("mon commentaire"), dialog.RichEdit1->toPlainText());
    EXPECT_TRUE(dialog.Button1->isEnabled());
    ASSERT_EQ(1, prompts_.shown.size());
    // The prompt is the reason, a blank line, then message 65199; the next test checks the same
    // layout.
    EXPECT_EQ(QStringLiteral("Le serveur de messagerie ne répond pas.\n\n") + Text(65199), prompts_.shown[0]);
}

// Covers three failures: a 550 to the second command after RSET, a reset right after RSET, and a
// port with no listener. Each must show exactly one prompt with its French reason, and the dialog
// must stay open.
TEST_F(JoinmailSendTest, ARefusalOrALostConnectionIsToldInFrenchAndTheDialogStays) {
    using Peer = testsupport::LoopbackPeer;
    // Builds a script that greets with 220, reads one command line, answers 250, and then appends
    // the case's own steps.
    const auto greeted = [](std::vector<Peer::Step> rest) {
        std::vector<Peer::Step> steps{Peer::Send("220 hi\r\n"), Peer::ReceiveUntil("\r\n"), Peer::Send("250 ok\r\n")};
        steps.insert(steps.end(), rest.begin(), rest.end());
        return steps;
    };
    const struct {
        const char* name;
        std::vector<Peer::Step> script;
        QString reason;
    } cases[] = {
        {"recipient refused",
         greeted({Peer::ReceiveUntil("RSET\r\n"), Peer::Send("250 ok\r\n"), Peer::ReceiveUntil("\r\n"),
                  Peer::Send("250 ok\r\n"), Peer::ReceiveUntil("\r\n"), Peer::Send("550 no such user\r\n"),
                  Peer::ReceiveUntil("QUIT\r\n"), Peer::Send("221 bye\r\n")}),
         QStringLiteral("Le serveur de messagerie a refusé le message.")},
        {"connection reset", greeted({Peer::ReceiveUntil("RSET\r\n"), Peer::Reset()}),
         QStringLiteral("Le serveur de messagerie n'a pas pu être joint, ou la connexion a été coupée.")},
        {"nobody listening", {}, QStringLiteral("Le serveur de messagerie n'a pas pu être joint, ou la connexion a été coupée.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // prompts_ lives on across the loop, so it is emptied before each case.
        prompts_.shown.clear();
        std::unique_ptr<Peer> peer;
        std::uint16_t port = testsupport::ClosedLoopbackPort();
        // An empty script means no peer is started, and the port stays a closed one, giving the
        // unreachable case.
        if (!c.script.empty()) {
            peer = std::make_unique<Peer>(c.script);
            port = peer->port();
        }
        ui::Tjoinmail dialog;
        dialog.SetServer({"liste@orvello.test", Peer::host(), port, 5000});
        dialog.show();
        dialog.Edit1->setText(QStringLiteral("lecteur@exemple.fr"));
        dialog.Button1->click();
        // After a failure the dialog stays visible, so the user can send again.
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(1, prompts_.shown.size());
        EXPECT_EQ(c.reason + QStringLiteral("\n\n") + Text(65199), prompts_.shown[0]);
    }
}

}  // namespace
