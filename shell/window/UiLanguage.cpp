/*
 * Hands the toolkit a callback that maps the current language to a font choice, and the data store
 * one that turns its notifications into queued messages.
 */
#include "shell/window/UiLanguage.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegMessage.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegTextThing.h"
#include "platform/peg/PegThing.h"

namespace {

PegFontLanguage fontLanguage() {
    if (LanguageNeedsWideFont())
        return PegFontLanguage::Wide;
    return GetUiLanguage() == kLanguageEnglish ? PegFontLanguage::English : PegFontLanguage::Latin;
}

void queueToPresentation(uint16_t type) {
    // With no message queue the message is dropped, not kept for later.
    if (PegThing::MessageQueue() != nullptr)
        PegThing::MessageQueue()->Push(PegMessage(type, 0, PegThing::Presentation()));
}

} // namespace

void InstallUiLanguageHooks() {
    PegTextThing::SetLanguageFunction(fontLanguage);
    SetUiMessageHook(queueToPresentation);
}
