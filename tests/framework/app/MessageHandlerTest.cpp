#include "app/MessageHandler.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// SDL's dummy drivers and a user folder of the program's own, for every test.
::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

std::vector<std::string> g_log;
// The child of every add and remove notice, in order.
std::vector<MessageHandler*> g_children;

class Node : public MessageHandler {
public:
    explicit Node(const char* tag, MessageHandler* parent = nullptr) : MessageHandler(parent), _tag(tag) {}
    ~Node() override = default;

    // The child may still be under construction or already half destroyed:
    // only its address is used.
    void OnAddChild(MessageHandler* child) override
    {
        g_log.push_back(std::string(_tag) + " add");
        g_children.push_back(child);
    }
    void OnRemoveChild(MessageHandler* child) override
    {
        g_log.push_back(std::string(_tag) + " remove");
        g_children.push_back(child);
    }
    bool OnMessage(unsigned id, void* a, void* b, void* c, void* d) override
    {
        if (id == handles) {
            g_log.push_back(std::string(_tag) + " handles");
            return true;
        }
        return MessageHandler::OnMessage(id, a, b, c, d);
    }

    const char* _tag;
    unsigned handles = ~0u;
};

class MessageHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        g_children.clear();
    }
};

} // namespace

// Must stay the first test of this program: the two notice ids are drawn
// during static initialisation, so the counter starts at 2.
TEST_F(MessageHandlerTest, FirstFreeMessageIdIsTwo)
{
    EXPECT_EQ(MessageHandler::MSGID_AddChild, 0u);
    EXPECT_EQ(MessageHandler::MSGID_RemoveChild, 1u);
    EXPECT_EQ(MessageHandler::GetNextMSGID(), 2u);
    EXPECT_EQ(MessageHandler::GetNextMSGID(), 3u);
}

TEST_F(MessageHandlerTest, ReparentingTellsTheOldParentBeforeTheNew)
{
    Node q("q");
    Node p("p");
    Node child("c", &q);
    EXPECT_EQ(g_log, std::vector<std::string>{"q add"});
    EXPECT_EQ(g_children, std::vector<MessageHandler*>{&child});
    g_log.clear();
    g_children.clear();

    child.SetParent(&p);
    EXPECT_EQ(g_log, (std::vector<std::string>{"q remove", "p add"}));
    EXPECT_EQ(g_children, (std::vector<MessageHandler*>{&child, &child}));
    EXPECT_EQ(child.GetParent(), &p);
    EXPECT_TRUE(child.HasParent());
}

TEST_F(MessageHandlerTest, DestroyedChildLeavesItsParent)
{
    Node parent("p");
    Node* child = new Node("c", &parent);
    // Kept as a number: the pointer itself must not be used after the delete.
    const uintptr_t address = reinterpret_cast<uintptr_t>(static_cast<MessageHandler*>(child));
    g_log.clear();
    g_children.clear();
    delete child;
    EXPECT_EQ(g_log, std::vector<std::string>{"p remove"});
    ASSERT_EQ(g_children.size(), 1u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(g_children[0]), address);
}

TEST_F(MessageHandlerTest, MessagesClimbUntilSomebodyHandlesThem)
{
    Node root("root");
    Node middle("middle", &root);
    Node leaf("leaf", &middle);
    g_log.clear();
    unsigned id = MessageHandler::GetNextMSGID();
    root.handles = id;
    EXPECT_TRUE(leaf.SendMessage(id, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(g_log, std::vector<std::string>{"root handles"});

    // Nobody handles it: false, and a notice addressed to someone else is
    // not taken by the wrong object.
    EXPECT_FALSE(leaf.SendMessage(id + 1000, nullptr, nullptr, nullptr, nullptr));
    Node stranger("s");
    EXPECT_FALSE(leaf.SendMessage(MessageHandler::MSGID_AddChild, &stranger, &leaf, nullptr, nullptr));
}
