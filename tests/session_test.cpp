/*
 * Checks that FreshMachine puts the session the tools share back to its starting values, and that
 * the tools' own names reach that same object. The first test writes through commands::session and
 * reads back through the names in editor, blocks, draw and output, so it leans on the identity
 * that the second test proves by address.
 */
#include "commands/session.h"

#include <gtest/gtest.h>

#include "tests/harness.h"

namespace {

using testing_support::FreshMachine;

// Every part of a session a run may change, changed, and then what a fresh machine has.
TEST(Session, FreshMachineStartsFromANewSession) {
    FreshMachine();
    commands::Session& s = commands::session;
    s.editor.col = 40;
    s.editor.fileName = "WORK";
    s.canvas.document = editor::BlankDocument(editor::kColumns, 300, 0x1F);
    s.canvas.top = 100;
    s.undoCopy.fill(1);
    s.undoTop = 50;
    s.screenCopy.fill(2);
    s.planeStore.fill(3);
    s.buffers[4].inUse = true;
    s.buffers[4].data.assign(100, 7);
    // Taken separately to go with the 100 bytes put in the buffer, so that heapUsed has something
    // to lose as well as the buffer.
    machine::HeapTake(100);
    s.lastFilledBuffer = 4;
    s.macros.slots[3][0] = 5;
    s.macros.recordSlot = 3;
    s.pattern.loaded = true;
    s.loadedFont.count = 9;
    s.area.top = 12;

    FreshMachine();
    EXPECT_EQ(editor::state.col, 1);
    EXPECT_TRUE(editor::state.fileName.empty());
    EXPECT_EQ(editor::canvas.document.height, editor::kRows);
    EXPECT_EQ(editor::canvas.top, 1);
    // The fills with 1, 2 and 3 differ from the zeros of PageCopy{}, so a page left behind shows
    // up here.
    EXPECT_EQ(editor::undoCopy, editor::PageCopy{});
    EXPECT_EQ(editor::undoTop, 1);
    EXPECT_EQ(editor::screenCopy, editor::PageCopy{});
    EXPECT_EQ(editor::planeStore, editor::PageCopy{});
    EXPECT_FALSE(blocks::buffers[4].inUse);
    EXPECT_TRUE(blocks::buffers[4].data.empty());
    EXPECT_EQ(blocks::lastFilledBuffer, 0);
    EXPECT_EQ(editor::macros.slots[3][0], 0);
    EXPECT_EQ(editor::macros.recordSlot, 0);
    EXPECT_FALSE(draw::pattern.loaded);
    EXPECT_EQ(draw::loadedFont.count, 0);
    EXPECT_EQ(output::area.top, 1);
    EXPECT_EQ(machine::m.heapUsed, 0u);
}

// The old names are the session's parts, not copies of them.
TEST(Session, TheToolsNamesReferToTheSession) {
    FreshMachine();
    // Addresses are compared because a copy could hold equal values straight after FreshMachine.
    EXPECT_EQ(&editor::state, &commands::session.editor);
    EXPECT_EQ(&editor::canvas, &commands::session.canvas);
    EXPECT_EQ(&blocks::buffers, &commands::session.buffers);
    EXPECT_EQ(&editor::macros, &commands::session.macros);
    EXPECT_EQ(&draw::pattern, &commands::session.pattern);
    EXPECT_EQ(&output::area, &commands::session.area);
}

}  // namespace
