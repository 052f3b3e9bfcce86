// A signal reaching the window run while the user is being asked: the
// question ends as Cancel, and only once the code that asked is back in the
// main loop do the documents close, their changes kept in automatic copies.
#include "AppWindowFixture.h"

#include "app/frame/QtPromptService.h"
#include "document/DocumentList.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SignalEndTest : public AppWindowFixture {};

TEST_F(SignalEndTest, ASignalDuringTheSaveQuestionCancelsItAndTheEndFollowsFromTheMainLoop) {
    const std::string path = DoubleEntryFile();
    ASSERT_FALSE(path.empty());
    const std::string before = ReadAll(path);
    handleSignals_ = true;
    Start({path});
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    ASSERT_EQ(GetDocumentList()->GetCount(), 1);
    GetDocumentList()->GetDocumentAt(0)->SetModified(true);

    // The real dialogs, so that the question runs its own event loop.
    QtPromptService dialogs;
    PromptService* scripted = SetPromptService(&dialogs);
    QString asked;
    QTimer::singleShot(50, [&] {
        if (QWidget* modal = QApplication::activeModalWidget())
            if (auto* box = qobject_cast<QMessageBox*>(modal)) asked = box->text();
        std::raise(SIGTERM);
    });
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(asked.startsWith(QStringLiteral("Save changes?:  "))) << asked.toStdString();
    // Nothing closed under the code that asked.
    EXPECT_EQ(GetDocumentList()->GetCount(), 1);
    EXPECT_EQ(window_->GetEndingSignal(), SIGTERM);

    // A safety net that ends with the test: left running, it would end a later test's dialogs.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QApplication::exit(-1); });
    safety.start(60000);
    EXPECT_EQ(QApplication::exec(), 128 + SIGTERM);
    safety.stop();
    SetPromptService(scripted);
    EXPECT_EQ(GetDocumentList()->GetCount(), 0);
    EXPECT_EQ(Stop(), 128 + SIGTERM);

    EXPECT_EQ(ReadAll(path), before) << "the document was saved silently";
    const ProgramSettings stored = StoredSettings();
    const std::string copy = TextToUtf8(stored.GetRecentEntry(1, 1));
    ASSERT_FALSE(copy.empty());
    EXPECT_TRUE(std::filesystem::exists(copy)) << copy;
    EXPECT_NE(ReadAll(copy), "");
    EXPECT_EQ(TextToUtf8(stored.GetRecentEntry(0, 1)), path);
}

} // namespace
