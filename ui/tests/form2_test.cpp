// Form2, the copy menu's hidden host, and what its items put on the clipboard.
#include "ui/form2.h"

#include "core/size_fields.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>

namespace drevalo {
namespace {

// Checks how Form2 builds its copy menu, then what each item does when triggered. Item(i), the
// i-th action of s() and field i of SizeFields must be the same field, so the index is the one key
// that ties menu, captions and copied text together. The form holds no texts of its own here: it
// is given a function from index to text, and the clipboard must end up with that function's
// result.
TEST(Form2, HiddenHostOfTheCopyMenu) {
    Form2 form([](int) { return QString(); }, desktop::SystemDesktop());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form2"));
    EXPECT_FALSE(form.testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(form.s()->title(), QStringLiteral("s"));
    const QList<QAction*> actions = form.s()->actions();
    ASSERT_EQ(actions.size(), SizeFields::kFieldCount);
    const char16_t* captions[] = {u"数据一", u"数据二", u"数据三"};
    const char* names[] = {"a", "b", "c"};
    // The loop reads captions[i] for each field, so a mismatch has to stop the test before it runs
    // past the array.
    ASSERT_EQ(std::size(captions), std::size_t(SizeFields::kFieldCount))
        << "the copy items' captions written out here lack a field";
    for (int i = 0; i < SizeFields::kFieldCount; ++i) {
        EXPECT_EQ(actions[i], form.Item(i));
        EXPECT_EQ(actions[i]->text(), QString::fromUtf16(captions[i]));
        EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(names[i]));
        EXPECT_TRUE(actions[i]->isEnabled());
        EXPECT_FALSE(actions[i]->isCheckable());
        EXPECT_TRUE(actions[i]->shortcut().isEmpty());
        EXPECT_FALSE(actions[i]->toolTip().isEmpty());
    }
    EXPECT_EQ(form.s()->defaultAction(), nullptr);
}

TEST(Form2, EachItemReplacesTheClipboardWithItsFieldAsPlainText) {
    const QString texts[] = {QStringLiteral("10"), QStringLiteral("10276"),
                             QStringLiteral("10245")};
    Form2 form([&](int index) { return texts[index]; }, desktop::SystemDesktop());
    for (int i = 0; i < SizeFields::kFieldCount; ++i) {
        // The clipboard takes ownership of the data, so each round needs a new object.
        auto* rich = new QMimeData;
        // HTML is put there so that a copy which replaced only the text would be caught.
        rich->setHtml(QStringLiteral("<i>before</i>"));
        rich->setText(QStringLiteral("before"));
        QGuiApplication::clipboard()->setMimeData(rich);
        form.Item(i)->trigger();
        const QMimeData* now = QGuiApplication::clipboard()->mimeData();
        EXPECT_EQ(now->text(), texts[i]);
        EXPECT_FALSE(now->hasHtml());
    }
}

} // namespace
} // namespace drevalo
