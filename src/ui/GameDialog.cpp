/*
 * Passes a dialog's moves to the game's repaint, and its text keys to the shared string table.
 */
#include "ui/GameDialog.h"

#include "ui/GameAccess.h"
#include "ui/StringTable.h"

void GameDialog::moved()
{
    context.game.repaint();
}

const std::string& GameDialog::text(const char* key) const
{
    return context.strings.lookup(key);
}
