// A chat row lays its message out after the sender's name, in English, Korean and Russian: the
// message starts where the name ends (no gap of a fixed column), a long name keeps at most its
// share of the row and shrinks to fit, and a long message wraps over lines that all stay inside
// the row, which grows for them; rows stack on their own heights.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/ChatBoxElement.h"

namespace game {
namespace {

// Builds chat rows by hand in a bare scene and measures where ChatBoxElement puts the name and the
// message. The fixture makes a parent list, and Row adds a row with two texts under it, runs a
// frame and returns the element for the test to fill. One test checks the layout inside a single
// row for several scripts and lengths, the other how two rows share the list. Expected positions
// are computed from the element's own margin, gap and share values, so tuning those does not break
// the tests.
class ChatBoxElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        list = scene.CreateObject("Messages");
        list->AddComponent<engine::RectTransform>();
    }
    ChatBoxElement* Row() {
        engine::GameObject* row = scene.CreateObject("ChatBox", list);
        auto* rect = row->AddComponent<engine::RectTransform>();
        // 72 is the height of a one-line row, and the tests compare against it to see whether a
        // row has grown.
        rect->sizeDelta = {0.0f, 72.0f};
        auto* element = row->AddComponent<ChatBoxElement>();
        element->userNameText = TextIn(row, "Name");
        element->messageText = TextIn(row, "Message");
        scene.Frame(1.0f / 60.0f);
        return element;
    }
    engine::Text* TextIn(engine::GameObject* row, const char* name) {
        engine::GameObject* o = scene.CreateObject(name, row);
        o->AddComponent<engine::RectTransform>();
        auto* text = o->AddComponent<engine::Text>();
        text->fontSize = 36;
        return text;
    }
    // The component is dereferenced without a check, so this is only for texts made by TextIn,
    // which gives each one a RectTransform.
    static const engine::RectTransform& RectOf(const engine::Text& t) {
        return *t.GetObject().GetComponent<engine::RectTransform>();
    }

    engine::Scene scene;
    engine::GameObject* list = nullptr;
};

TEST_F(ChatBoxElementTest, TheMessageFollowsTheNameAndWrapsInsideTheRow) {
    struct Case {
        const char* what;
        const char* name;
        const char* message;
        bool grows;  // more than one line
    };
    const Case cases[] = {
        {"short English", "Alpha: ", "Alpha is here", false},
        {"Korean", "알파: ", "안녕하세요, 오늘도 성벽을 지킵시다", false},
        {"Russian", "Альфа: ", "Всем привет", false},
        {"a long name", "Konstantinopolskiy_Aleksandr: ", "hi", false},
        {"a long Russian message", "Браво: ",
         "Сегодня орда пришла с востока, держите стену и не тратьте миномёт на одиночек, "
         "берегите его для великана",
         true},
        {"a long Korean message", "브라보: ",
         "오늘 밤 동쪽에서 거대한 무리가 몰려옵니다. 성벽을 지키고 박격포는 거인을 위해 아껴 "
         "두세요",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChatBoxElement* row = Row();
        // Without a font the texts have no measurable width and the comparisons below would mean
        // nothing, so the test stops here.
        ASSERT_TRUE(row->userNameText->GetFont()) << "no font to measure with";
        row->InitializeChatBoxElement(c.name, c.message, false);
        const engine::RectTransform& name = RectOf(*row->userNameText);
        const engine::RectTransform& message = RectOf(*row->messageText);
        const float nameEnd = name.anchoredPosition.x + name.sizeDelta.x;
        EXPECT_LE(name.sizeDelta.x, row->rowWidth * row->maxNameShare + 0.01f);
        EXPECT_NEAR(message.anchoredPosition.x, nameEnd + row->nameGap, 0.01f)
            << "the message does not start where the name ends";
        const float naturalName = row->userNameText->NaturalSize().x;
        // A name narrower than its share must get its full natural width. The long name is exempt,
        // because it is meant to shrink into the share.
        if (naturalName < row->rowWidth * row->maxNameShare) {
            EXPECT_GE(name.sizeDelta.x, naturalName) << "the name has no room for itself";
        }
        // The message column must end exactly one margin before the row's right edge, whatever
        // width the name took.
        EXPECT_NEAR(message.anchoredPosition.x + message.sizeDelta.x, row->rowWidth - row->margin,
                    0.01f);
        // The message's lines fit its column and the row.
        const glm::vec2 lines = row->messageText->NaturalSize(message.sizeDelta.x);
        EXPECT_LE(lines.x, message.sizeDelta.x);
        const float rowHeight = row->GetObject().GetComponent<engine::RectTransform>()->sizeDelta.y;
        // The message's sizeDelta.y is added to the row's height because, for a rect stretched
        // over its parent, it is the difference from the parent's height and not a height itself.
        EXPECT_LE(lines.y, rowHeight + message.sizeDelta.y) << "lines out of the row";
        // This works in both directions: a long message must make the row taller, and a short one
        // must leave it at exactly 72 or less.
        EXPECT_EQ(rowHeight > 72.0f, c.grows) << rowHeight;
        scene.Destroy(&row->GetObject());
        // The frame lets the destroyed row go before the next case adds its own to the same list.
        scene.Frame(1.0f / 60.0f);
    }
}

TEST_F(ChatBoxElementTest, RowsStackOnTheirOwnHeightsNewestAtTheBottom) {
    ChatBoxElement* first = Row();
    first->InitializeChatBoxElement("Alpha: ",
                                    "a message long enough to take two lines of the chat, or even "
                                    "three when the words are as long as these words are",
                                    false);
    ChatBoxElement* second = Row();
    second->InitializeChatBoxElement("Bravo: ", "hi", false);
    // Both rows are filled before this frame, so the stacking is checked with their final heights.
    scene.Frame(1.0f / 60.0f);
    auto* top = first->GetObject().GetComponent<engine::RectTransform>();
    auto* bottom = second->GetObject().GetComponent<engine::RectTransform>();
    EXPECT_GT(top->sizeDelta.y, 72.0f);
    EXPECT_FLOAT_EQ(bottom->anchoredPosition.y, 0.0f);
    // The offset is the lower row's height plus the gap, and the gap is what rowSpacing leaves
    // beyond a one-line row. With a rowSpacing of 80, for example, that is 72 + 8 = 80. The upper
    // row's own greater height plays no part in where it starts.
    EXPECT_FLOAT_EQ(top->anchoredPosition.y, 72.0f + (second->rowSpacing - 72.0f));
}

}  // namespace
}  // namespace game
