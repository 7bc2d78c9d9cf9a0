// Sending the game to a friend: the page the game opens and the confirmed invitation.
#include "ScoreServer.h"

#include "AccountRules.h"
#include "AttemptRules.h"
#include "ClientAddress.h"
#include "PageTexts.h"
#include "Pages.h"
#include "Replies.h"
#include "RequestParameters.h"
#include "TextChecks.h"

namespace
{
using Replies::languageOf;

// Used twice: sendGame() checks before it shows the form, and invite() checks again, since its
// fields arrive in a request of their own and need not be those the form showed.
bool validInvitation(const Pages::Mail& mail, const std::string& computerId)
{
    return AccountRules::isEmailAddress(mail.from) && AccountRules::isEmailAddress(mail.to) &&
           isPrintableAscii(computerId);
}
}
HttpResponse ScoreServer::sendGame(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = RequestParameters::ofQuery(request, refusal);
    if (!query)
        return refusal;
    const PageLanguage language = languageOf(request);
    const Pages::Mail mail{query->text("from"), query->text("to"), {}, {}};
    const std::string computerId = query->text("computerid");
    if (!validInvitation(mail, computerId))
        return Replies::page(400, Pages::message(language, "send_title", pageText(language, "send_invalid")));
    // Opening the page sends nothing: the player confirms with the form.
    const Form form = formFor(request, ServerForms::invitation);
    // The token inside the page and the form given to formPage() come from the same formFor() call
    // and must stay a pair.
    return formPage(200, Pages::invitationForm(language, mail, computerId, form.token), form);
}
HttpResponse ScoreServer::invite(const HttpRequest& request, const UrlQuery& fields)
{
    const PageLanguage language = languageOf(request);
    // Subject and body stay empty until the addresses have passed the check, because sent.from is
    // written into both texts.
    Pages::Mail sent{fields.text("from"), fields.text("to"), {}, {}};
    const std::string computerId = fields.text("computerid");
    if (!validInvitation(sent, computerId))
        return Replies::page(400, Pages::message(language, "send_title", pageText(language, "send_invalid")));
    sent.subject = pageText(language, "invite_subject", sent.from);
    sent.body = pageText(language, "invite_body", sent.from) + publicUrl() + "/dll/";
    if (!store.recordInvitation(AttemptRules::invitation(ClientAddress::limitKey(request.clientAddress), computerId,
                                                         asciiLowerCase(sent.to)),
                                computerId, sent.from, sent.to, sent.subject, sent.body, wallClockMs()))
        return Replies::page(429, Pages::message(language, "send_title", pageText(language, "send_too_many")));
    return Replies::page(200, Pages::invitationSent(language, sent));
}
