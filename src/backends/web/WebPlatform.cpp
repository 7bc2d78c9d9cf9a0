#include "backends/web/WebPlatform.h"

#include "platform/ProgramResourcesTable.h"

WebPlatform::WebPlatform() : resourceService(builtInProgramResources())
{
    WebSound::current = &sound;
}

WebPlatform::~WebPlatform()
{
    WebSound::current = nullptr;
}
