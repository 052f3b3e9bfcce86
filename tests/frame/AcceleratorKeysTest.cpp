// The keys of the language module's accelerator tables as Qt key sequences.
#include "app/frame/AcceleratorKeys.h"

#include "core/LanguageModules.h"

#include <gtest/gtest.h>

namespace {

TEST(AcceleratorKeysTest, ModuleKeysBecomeQtSequences) {
    struct Case {
        unsigned modifiers;
        const char16_t* key;
        QKeySequence expected;
    };
    const Case cases[] = {
        {LangModuleFile::kCtrl, u"N", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {LangModuleFile::kShift, u"F3", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {LangModuleFile::kCtrl | LangModuleFile::kShift, u"End",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_End)},
        {LangModuleFile::kAlt, u"PgDown", QKeySequence(Qt::ALT | Qt::Key_PageDown)},
        {0, u"F24", QKeySequence(Qt::Key_F24)},
        {0, u"Del", QKeySequence(Qt::Key_Delete)},
        {0, u"Enter", QKeySequence(Qt::Key_Return)},
        {0, u"7", QKeySequence(Qt::Key_7)},
        {LangModuleFile::kCtrl, u"-", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        // The keypad's plus is a key of its own, not the plus of the main block.
        {LangModuleFile::kCtrl, u"NumAdd",
         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))},
        // Names this program does not know give no key.
        {0, u"F25", QKeySequence()},
        {0, u"Pause", QKeySequence()},
    };
    for (const Case& c : cases) {
        LangModuleFile::Accelerator accelerator;
        accelerator.command = 1;
        accelerator.modifiers = c.modifiers;
        accelerator.key = c.key;
        EXPECT_EQ(AcceleratorKeys::ToKeySequence(accelerator), c.expected)
            << QString::fromUtf16(c.key).toStdString();
    }
}

TEST(AcceleratorKeysTest, TablesOfTheProgramModule) {
    const auto main = AcceleratorKeys::Load(2501);
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0], std::make_pair(2141, QKeySequence(Qt::CTRL | Qt::Key_N)));
    EXPECT_EQ(main[1], std::make_pair(2142, QKeySequence(Qt::CTRL | Qt::Key_O)));
    // Every key of the table window's table is one Qt knows.
    const LangModuleFile* module = GetProgramModule();
    ASSERT_NE(module, nullptr);
    ASSERT_NE(module->FindAccelerators(2500), nullptr);
    EXPECT_EQ(AcceleratorKeys::Load(2500).size(), module->FindAccelerators(2500)->size());
    EXPECT_TRUE(AcceleratorKeys::Load(4242).empty());
}

} // namespace
