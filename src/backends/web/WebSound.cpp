/*
 * Registers the effects with the page once, then starts them by the same resource ids, while music
 * is rendered whenever the page's audio callback asks for it.
 */
#include "backends/web/WebSound.h"

#include <emscripten.h>

#include "backends/web/WebPage.h"
#include "platform/ProgramResourceIds.h"
#include "platform/ProgramResources.h"
#include "platform/Service.h"

namespace
{
constexpr int effectIds[] = {resourceId::shatterEffect, resourceId::slideEffect, resourceId::jingleEffect,
                             resourceId::fizzEffect};
}

WebSound* WebSound::current = nullptr;

WebSound::WebSound() : stream(webPage::audioSampleRate())
{
    for (int id : effectIds)
    {
        // The resources service must already be installed here; an effect it does not find is
        // skipped.
        const std::optional<ResourceBytes> bytes =
            Service<ProgramResources>::get().find(ResourceName(id), ResourceType::Wave);
        if (bytes)
            webPage::addEffect(id, bytes->data, bytes->size);
    }
}

void WebSound::play(int resourceId)
{
    webPage::playEffect(resourceId);
}

// Called by the page's audio callback for each block of music samples.
extern "C" EMSCRIPTEN_KEEPALIVE void sandolinRenderMusic(int frames)
{
    // The callback can come when no platform object exists, and then the block is not rendered.
    if (WebSound::current != nullptr)
        WebSound::current->renderMusic(frames);
}
