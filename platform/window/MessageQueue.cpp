#include "platform/window/MessageQueue.h"

#include "platform/window/Desktop.h"
#include "platform/window/Messages.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

namespace Platform::Window {

using namespace Detail;

namespace {

bool InRange(uint32_t message, uint32_t minMessage, uint32_t maxMessage) {
    if (minMessage == 0 && maxMessage == 0) {
        return true;
    }
    return message >= minMessage && message <= maxMessage;
}

bool IsKeyMessage(uint32_t message) {
    return message == Msg::kKeyDown || message == Msg::kKeyUp || message == Msg::kSysKeyDown ||
           message == Msg::kSysKeyUp;
}

// Mouse messages that make the system ask the window for its cursor (not the wheel).
bool IsPointerMessage(uint32_t message) {
    return message >= Msg::kFirstMouse && message <= Msg::kLastMouse && message != Msg::kMouseWheel;
}

// Key state of the removing thread, updated from a key or button message.
void UpdateThreadKeyStateLocked(ThreadQueue& queue, const Message& m) {
    if (IsKeyMessage(m.message)) {
        bool down = (static_cast<uint64_t>(m.lParam) & KeyBits::kTransition) == 0;
        uint32_t scan = (static_cast<uint32_t>(m.lParam) >> KeyBits::kScanShift) & 0xFFu;
        bool extended = (static_cast<uint32_t>(m.lParam) & KeyBits::kExtended) != 0;
        uint8_t key = SpecificKey(static_cast<uint8_t>(m.wParam & 0xFFu), scan, extended);
        ApplyKeyTransition(queue.keyState, key, down, true);
        return;
    }
    uint8_t button = 0;
    bool down = false;
    switch (m.message) {
    case Msg::kLButtonDown:
    case Msg::kLButtonUp:
        button = Vk::kLButton;
        down = m.message == Msg::kLButtonDown;
        break;
    case Msg::kRButtonDown:
    case Msg::kRButtonUp:
        button = Vk::kRButton;
        down = m.message == Msg::kRButtonDown;
        break;
    case Msg::kMButtonDown:
    case Msg::kMButtonUp:
        button = Vk::kMButton;
        down = m.message == Msg::kMButtonDown;
        break;
    case Msg::kXButtonDown:
    case Msg::kXButtonUp:
        button = HighWord(m.wParam) == XButton::kSecond ? Vk::kXButton2 : Vk::kXButton1;
        down = m.message == Msg::kXButtonDown;
        break;
    default:
        return;
    }
    ApplyKeyTransition(queue.keyState, button, down, true);
}

// Runs the procedures of messages that other threads sent to the calling thread.
void HandleSentMessages() {
    Desktop& d = GetDesktop();
    std::unique_lock<std::mutex> lock(d.mutex);
    ThreadQueue& queue = QueueLocked(d.state, CurrentThread());
    while (!queue.sent.empty()) {
        std::shared_ptr<SentMessage> sent = queue.sent.front();
        queue.sent.pop_front();
        WindowProcedure procedure = nullptr;
        if (WindowRecord* record = FindWindowLocked(d.state, sent->window)) {
            procedure = record->procedure;
        }
        lock.unlock();
        int64_t result = procedure != nullptr ? procedure(sent->window, sent->message, sent->wParam, sent->lParam) : 0;
        lock.lock();
        sent->result = result;
        sent->done = true;
        auto sender = d.state.queues.find(sent->sender);
        if (sender != d.state.queues.end()) {
            sender->second->wake.notify_all();
        }
    }
}

// Character of a key on a US keyboard layout; 0 when the key gives none.
char16_t CharacterOf(uint8_t key, bool shift, bool capsLock, bool control) {
    if (control) {
        if (key >= 'A' && key <= 'Z') {
            return static_cast<char16_t>(key - 'A' + 1);
        }
        switch (key) {
        case Vk::kReturn:
            return u'\n';
        case Vk::kBack:
            return 0x7F;
        case Vk::kOem4:
            return 0x1B;
        case Vk::kOem5:
            return 0x1C;
        case Vk::kOem6:
            return 0x1D;
        default:
            return 0;
        }
    }
    if (key >= 'A' && key <= 'Z') {
        bool upper = shift != capsLock;
        return static_cast<char16_t>(upper ? key : key - 'A' + 'a');
    }
    if (key >= '0' && key <= '9') {
        static const char16_t kShifted[] = u")!@#$%^&*(";
        return shift ? kShifted[key - '0'] : static_cast<char16_t>(key);
    }
    if (key >= Vk::kNumpad0 && key <= Vk::kNumpad9) {
        return static_cast<char16_t>(u'0' + (key - Vk::kNumpad0));
    }
    struct Pair {
        uint8_t key;
        char16_t plain;
        char16_t shifted;
    };
    static const Pair kKeys[] = {
        {Vk::kSpace, u' ', u' '},    {Vk::kReturn, u'\r', u'\r'}, {Vk::kBack, u'\b', u'\b'},
        {Vk::kTab, u'\t', u'\t'},    {Vk::kEscape, 0x1B, 0x1B},   {Vk::kMultiply, u'*', u'*'},
        {Vk::kAdd, u'+', u'+'},      {Vk::kSubtract, u'-', u'-'}, {Vk::kDecimal, u'.', u'.'},
        {Vk::kDivide, u'/', u'/'},   {Vk::kOem1, u';', u':'},     {Vk::kOemPlus, u'=', u'+'},
        {Vk::kOemComma, u',', u'<'}, {Vk::kOemMinus, u'-', u'_'}, {Vk::kOemPeriod, u'.', u'>'},
        {Vk::kOem2, u'/', u'?'},     {Vk::kOem3, u'`', u'~'},     {Vk::kOem4, u'[', u'{'},
        {Vk::kOem5, u'\\', u'|'},    {Vk::kOem6, u']', u'}'},     {Vk::kOem7, u'\'', u'"'},
    };
    for (const Pair& p : kKeys) {
        if (p.key == key) {
            return shift ? p.shifted : p.plain;
        }
    }
    return 0;
}

} // namespace

bool PostMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    if (window == nullptr) {
        ThreadQueue& queue = QueueLocked(s, CurrentThread());
        Message m;
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        m.time = TickCount();
        m.point = s.cursor;
        queue.posted.push_back(m);
        ++queue.generation;
        queue.wake.notify_all();
        return true;
    }
    WindowRecord* record = FindWindowLocked(s, window);
    if (record == nullptr) {
        return false;
    }
    QueueLocked(s, *record, false, message, wParam, lParam);
    return true;
}

int64_t SendMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    Desktop& d = GetDesktop();
    std::unique_lock<std::mutex> lock(d.mutex);
    WindowRecord* record = FindWindowLocked(d.state, window);
    if (record == nullptr) {
        return 0;
    }
    uint32_t self = CurrentThread();
    if (record->thread == self) {
        WindowProcedure procedure = record->procedure;
        lock.unlock();
        return procedure(window, message, wParam, lParam);
    }
    auto sent = std::make_shared<SentMessage>();
    sent->window = window;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = self;
    ThreadQueue& target = QueueLocked(d.state, record->thread);
    target.sent.push_back(sent);
    ++target.generation;
    target.wake.notify_all();
    ThreadQueue& mine = QueueLocked(d.state, self);
    while (!sent->done) {
        if (!mine.sent.empty()) {
            lock.unlock();
            HandleSentMessages();
            lock.lock();
            continue;
        }
        mine.wake.wait(lock);
    }
    return sent->result;
}

bool PeekMessage(Message* message, WindowHandle window, uint32_t minMessage, uint32_t maxMessage, uint32_t flags) {
    if (message == nullptr) {
        return false;
    }
    HandleSentMessages();
    bool remove = (flags & PeekFlag::kRemove) != 0;
    bool askCursor = false;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        DesktopState& s = d.state;
        ThreadQueue& queue = QueueLocked(s, CurrentThread());
        auto matches = [&](const Message& m) {
            return (window == nullptr || m.window == window) && InRange(m.message, minMessage, maxMessage);
        };
        bool found = false;
        for (std::deque<Message>* list : {&queue.posted, &queue.input}) {
            auto it = std::find_if(list->begin(), list->end(), matches);
            if (it != list->end()) {
                *message = *it;
                if (remove) {
                    list->erase(it);
                }
                found = true;
                break;
            }
        }
        if (!found) {
            if (window != nullptr || !queue.quitPending || !InRange(Msg::kQuit, minMessage, maxMessage)) {
                return false;
            }
            *message = Message{};
            message->message = Msg::kQuit;
            message->wParam = static_cast<uint64_t>(static_cast<int64_t>(queue.quitCode));
            message->time = TickCount();
            message->point = s.cursor;
            if (remove) {
                queue.quitPending = false;
            }
            return true;
        }
        if (remove) {
            UpdateThreadKeyStateLocked(queue, *message);
            askCursor = IsPointerMessage(message->message) && message->window != nullptr && s.capture == nullptr;
        }
    }
    if (askCursor) {
        int64_t hit = SendMessage(message->window, Msg::kNcHitTest, 0, MakeLParam(message->point.x, message->point.y));
        SendMessage(message->window, Msg::kSetCursor, reinterpret_cast<uint64_t>(message->window),
                    MakeLParam(static_cast<int32_t>(hit), static_cast<int32_t>(message->message)));
    }
    return true;
}

int32_t GetMessage(Message* message, WindowHandle window, uint32_t minMessage, uint32_t maxMessage) {
    if (message == nullptr || (window != nullptr && !IsWindow(window))) {
        return -1;
    }
    Desktop& d = GetDesktop();
    for (;;) {
        uint64_t generation = 0;
        {
            std::lock_guard<std::mutex> lock(d.mutex);
            generation = QueueLocked(d.state, CurrentThread()).generation;
        }
        if (PeekMessage(message, window, minMessage, maxMessage, PeekFlag::kRemove)) {
            return message->message == Msg::kQuit ? 0 : 1;
        }
        std::unique_lock<std::mutex> lock(d.mutex);
        ThreadQueue& queue = QueueLocked(d.state, CurrentThread());
        queue.wake.wait(lock, [&] { return queue.generation != generation || !queue.sent.empty(); });
    }
}

bool TranslateMessage(const Message* message) {
    if (message == nullptr || (message->message != Msg::kKeyDown && message->message != Msg::kSysKeyDown)) {
        return false;
    }
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    WindowRecord* record = FindWindowLocked(s, message->window);
    if (record == nullptr) {
        return false;
    }
    const ThreadQueue& queue = QueueLocked(s, CurrentThread());
    bool shift = (queue.keyState[Vk::kShift] & 0x80) != 0;
    bool capsLock = (queue.keyState[Vk::kCapital] & 0x01) != 0;
    bool control = (queue.keyState[Vk::kControl] & 0x80) != 0;
    bool system = message->message == Msg::kSysKeyDown;
    char16_t character =
        CharacterOf(static_cast<uint8_t>(message->wParam & 0xFFu), shift, capsLock, control && !system);
    if (character == 0) {
        return false;
    }
    QueueLocked(s, *record, false, system ? Msg::kSysChar : Msg::kChar, character, message->lParam);
    return true;
}

int64_t DispatchMessage(const Message* message) {
    if (message == nullptr || message->window == nullptr) {
        return 0;
    }
    WindowProcedure procedure = nullptr;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        WindowRecord* record = FindWindowLocked(d.state, message->window);
        if (record == nullptr) {
            return 0;
        }
        procedure = record->procedure;
    }
    return procedure(message->window, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int32_t exitCode) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    ThreadQueue& queue = QueueLocked(d.state, CurrentThread());
    queue.quitPending = true;
    queue.quitCode = exitCode;
    ++queue.generation;
    queue.wake.notify_all();
}

} // namespace Platform::Window
