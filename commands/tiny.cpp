// The editing loop's pass in tiny block mode: the cursor is a pixel of the 80 x 50 grid.
#include "draw/tiny.h"

#include <algorithm>

#include "blocks/buffers.h"
#include "blocks/load.h"
#include "commands/loop.h"
#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/keys.h"
#include "editor/loop.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "output/save.h"
#include "ui/screen.h"

namespace editor {

void TinyEditStep() {
    Key key = ReadPixelKey();
    BeginHistoryPass();
    if (!SkipsUndoSnapshot(key)) TakeUndoSnapshot();
    if (key.ascii == 0) {
        if (key.scan != 0) RunCommand(key, true);
    } else if (key.scan != kGlyphScan && !RunCommand(key, true)) {  // a glyph is no pen key
        PixelPen(key.ascii);
    }
    EndHistoryPass();
}

}  // namespace editor
