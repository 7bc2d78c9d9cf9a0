/*
 * Carries out the menu and panel commands in two stages. carryOutCommand acts at once for the
 * switches, the languages, the competition question and the send dialog; for the information texts
 * and the registration it only sets a flag in the shared DialogRequests, and web pages it queues.
 * runDialogChecks, called after it in the same pass, serves those flags and the queue and also
 * looks for a new best score.
 */
#include "app/Commands.h"

#include "objects/GuardedCounter.h"
#include "online/OnlineConfig.h"
#include "online/SettingsStore.h"
#include "online/UnregisteredScore.h"
#include "platform/DialogHost.h"
#include "platform/MenuHost.h"
#include "platform/MessageBoxHost.h"
#include "app/PageOpenings.h"
#include "platform/Service.h"
#include "ui/BuiltInTables.h"
#include "ui/DialogRequests.h"
#include "ui/DialogTemplates.h"
#include "ui/GameAccess.h"
#include "ui/InformationDialog.h"
#include "ui/MainMenu.h"
#include "ui/RegistrationDialog.h"
#include "ui/SendGameDialog.h"
#include "ui/StringTable.h"
#include "ui/WebAddresses.h"
#include "ui/YesNoPrompt.h"

namespace
{
// The texts are looked up now, in the language loaded at the time of the command. A second request
// made before the dialog opens replaces the first.
void requestInformation(const DialogContext& dialogs, const char* captionKey, const char* bodyKey)
{
    dialogs.requests.infoCaption = dialogs.strings.lookup(captionKey);
    dialogs.requests.infoBody = dialogs.strings.lookup(bodyKey);
    dialogs.requests.infoPending = true;
}

// The template is dereferenced, so id must be one that dialogTemplate knows. The resync has to
// follow the modal run, or the game would catch up on the time the dialog was open.
void runDialog(const CommandContext& context, int id, DialogProcedure& procedure)
{
    Service<DialogHost>::get().run(context.window, *dialogTemplate(id), procedure);
    context.dialogs.game.resyncClock();
}

void askAboutCompetition(const CommandContext& context)
{
    const DialogContext& dialogs = context.dialogs;
    const MessageBoxAnswer answer = Service<MessageBoxHost>::get().show(
        context.window, dialogs.strings.lookup("[txt_info_compoinfo_body]"),
        dialogs.strings.lookup("[txt_info_compoinfo_head]"), MessageBoxButtons::YesNo);
    // This only queues the page; the carryOn call in runDialogChecks takes it further and reports
    // a failure.
    if (answer == MessageBoxAnswer::Yes)
        context.pages.open(redirectPageAddress(dialogs.online.redirectHost, "competition"));
    dialogs.game.resyncClock();
}

// Flips the mark alone. The caller flips the matching flag separately, so the two stay in step
// only if they agreed before; without a menu the flag still changes.
void toggleCheckMark(const CommandContext& context, std::uint16_t command)
{
    if (context.menu != nullptr && context.menu->isMenu())
        context.menu->setChecked(command, !context.menu->isChecked(command));
}

void switchLanguage(const CommandContext& context, Language language)
{
    const DialogContext& dialogs = context.dialogs;
    // The table is switched even when the setting cannot be written.
    dialogs.settings.writeNumber("language", static_cast<std::uint32_t>(language));
    dialogs.strings.load(builtInTable(language, tableNamesOf(dialogs.online)));
    markLanguage(context.menu, language);
}
}

// True means that the command has a row, not that something happened: registerScore during a game
// returns true and does nothing.
bool carryOutCommand(const CommandContext& context, std::uint16_t command)
{
    using namespace menuCommand;
    const DialogContext& dialogs = context.dialogs;
    switch (command)
    {
    case gameRules:
        requestInformation(dialogs, "[txt_info_gamerules_head]", "[txt_info_gamerules_body]");
        return true;
    case makerInfo:
        requestInformation(dialogs, "[txt_info_brimlo_head]", "[txt_info_brimlo_body]");
        return true;
    case competitionInfo:
        askAboutCompetition(context);
        return true;
    case registerScore:
        // No registration while a game is in progress.
        if (dialogs.game.gameFinished())
            dialogs.requests.registrationRequested = true;
        return true;
    case sendGame: {
        SendGameDialog dialog(dialogs);
        runDialog(context, dialogId::sendGame, dialog);
        return true;
    }
    case makerSite:
        context.pages.open(redirectPageAddress(dialogs.online.redirectHost, "brimlo"));
        return true;
    case clientSite:
        context.pages.open(redirectPageAddress(dialogs.online.redirectHost, "client"));
        return true;
    case music:
        toggleCheckMark(context, music);
        context.musicOn = !context.musicOn;
        return true;
    case soundEffects:
        toggleCheckMark(context, soundEffects);
        context.soundEffectsOn = !context.soundEffectsOn;
        return true;
    case english:
        switchLanguage(context, Language::english);
        return true;
    case french:
        switchLanguage(context, Language::french);
        return true;
    case german:
        switchLanguage(context, Language::german);
        return true;
    default:
        return false;
    }
}

void runDialogChecks(const CommandContext& context)
{
    const DialogContext& dialogs = context.dialogs;
    DialogRequests& requests = dialogs.requests;
    GameAccess& game = dialogs.game;

    // The openings are stepped on every pass, but only a message shown to the user leaves time to
    // drop.
    if (context.pages.carryOn(context.window, dialogs.strings))
        game.resyncClock();

    // Waiting for the end of the freeze lets the game-over screen show before the prompt.
    if (game.gameFinished() && game.score() > dialogs.bestScore.get() && !game.sceneFrozen())
    {
        // Raising the best score also keeps this block from running again on the next pass: with a
        // best of 300 and a finished game at 450 it becomes 450, and 450 > 450 fails. An equal
        // score therefore brings no prompt.
        dialogs.bestScore.set(game.score());
        requests.bestScorePlayTime = game.gamePlayTime();
        requests.bestScoreReplay = requests.lastGameReplay;
        requests.bestScorePrompt = true;
        // Kept in the settings before the prompt opens, so that prepareRegistration can bring the
        // score back in a later run.
        UnregisteredScore::keep(dialogs.settings, {game.score(), requests.bestScorePlayTime, requests.bestScoreReplay});
    }
    if (requests.bestScorePrompt)
    {
        YesNoPrompt prompt(dialogs);
        runDialog(context, dialogId::yesNo, prompt);
        requests.bestScorePrompt = false;
    }

    if (requests.registrationRequested)
    {
        // With a best score of 0 the dialog stays closed, yet the request is still dropped, so it
        // cannot open unasked once a score is made.
        if (dialogs.bestScore.get() > 0)
        {
            RegistrationDialog registration(dialogs);
            runDialog(context, dialogId::registration, registration);
        }
        requests.registrationRequested = false;
    }

    if (requests.infoPending)
    {
        InformationDialog information(dialogs);
        runDialog(context, dialogId::information, information);
        requests.infoPending = false;
    }
}
