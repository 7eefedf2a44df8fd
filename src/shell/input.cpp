// Input routing (see input.h). What a chosen menu item finally does belongs to its screen; every
// key, cursor range, wrap-around and sound is decided here.
#include "shell/input.h"

#include "customers/arrival.h"
#include "customers/customer_slots.h"
#include "media/sound.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "screens/ending.h"
#include "screens/game_over.h"
#include "screens/melon.h"
#include "screens/pause_menu.h"
#include "screens/save_file.h"
#include "screens/title.h"
#include "shell/game_state.h"
#include "shell/scene.h"
#include "shell/view.h"

namespace {

constexpr int None = 999;

// The help item of both menus. The platform's help viewer is replaced by this port's own help
// page, opened with the desktop's opener; a failure changes nothing.
void StartHelpViewer() { plat::OpenHelp(); }

void PauseMenuKey(int code) {
    switch (code) {
    case plat::vk::Return:
    case plat::vk::Space:
        if (G.MenuCursor < 0 || G.MenuCursor > 4) return;  // no item: no sound either
        PlayEffect(2, "P");
        switch (G.MenuCursor) {
        case 0: OnEscape(); break;
        case 1: LoadGame(); break;
        case 2:
            SaveGame();
            DrawPauseMenu();
            break;
        case 3: StartHelpViewer(); break;
        case 4:
            G.InputEnabled = 0;
            GoToTitle(0);
            break;
        }
        break;
    case plat::vk::Left:
    case plat::vk::Up:
        PlayEffect(1, "P");
        if (G.MenuCursor == None) {
            G.MenuCursor = 4;
        } else {
            G.MenuCursor -= 1;
            if (G.MenuCursor < 0) G.MenuCursor = 4;
        }
        DrawPauseMenu();
        break;
    case plat::vk::Right:
    case plat::vk::Down:
        PlayEffect(1, "P");
        G.MenuCursor += 1;  // from 999 this is 1000, which wraps to 0 below
        if (G.MenuCursor >= 5) G.MenuCursor = 0;
        DrawPauseMenu();
        break;
    default:
        break;
    }
}

void TitleMenuKey(int code) {
    if (G.TitleTimer >= 60 && G.TitleTimer < 500) {
        G.TitleTimer = 61;  // the wait before the attract animation starts again
        switch (code) {
        case plat::vk::Return:
        case plat::vk::Space:
            switch (G.TitleCursor) {
            case 0:
                PlayEffect(2, "P");
                NewGame();
                break;
            case 1:
                PlayEffect(2, "P");
                StartHelpViewer();
                break;
            case 2:
                PlayEffect(2, "P");
                FatalShutdown();
            default:
                break;
            }
            break;
        case plat::vk::Left:
        case plat::vk::Down:
            PlayEffect(1, "P");
            G.TitleCursor += 1;
            if (G.TitleCursor >= 3) G.TitleCursor = 0;
            DrawTitleMenu();
            break;
        case plat::vk::Up:
        case plat::vk::Right:
            PlayEffect(1, "P");
            if (G.TitleCursor == None) {
                G.TitleCursor = 2;
            } else {
                G.TitleCursor -= 1;
                if (G.TitleCursor < 0) G.TitleCursor = 2;
            }
            DrawTitleMenu();
            break;
        default:
            break;
        }
    } else {
        // The opening pictures or the attract animation: the title tick shows the menu at once
        // and enables input again.
        G.InputEnabled = 0;
        G.TitleTimer = 60;
    }
}

// Menu item under the pointer, from y alone: rows [top + pitch*i, top + pitch*i + 20).
int ItemAt(int y, int top, int pitch, int count) {
    for (int i = 0; i < count; ++i) {
        const int from = top + pitch * i;
        if (y >= from && y < from + 20) return i;
    }
    return None;
}

}  // namespace

void OnKeyDown(int code) {
    WriteBackAtSceneSwitch writeBack;
    if (G.InputEnabled != 1) return;
    switch (code) {
    case plat::vk::Space: G.SpaceHeld = 1; break;
    case plat::vk::Left: G.LeftHeld = 1; break;
    case plat::vk::Up: G.UpHeld = 1; break;
    case plat::vk::Right: G.RightHeld = 1; break;
    case plat::vk::Down: G.DownHeld = 1; break;
    default: break;
    }
    switch (G.CurrentScene) {
    case ShopPlay:
        return;
    case StoryScreen:
        SetBusyCursor(true);
        G.InputEnabled = 0;
        StartDay(1);
        SetBusyCursor(false);
        G.InputEnabled = 1;
        break;
    case DayIntro:
        PrepareShop();
        break;
    case DayTally:
        SetBusyCursor(true);
        G.InputEnabled = 0;
        G.CurrentDay += 1;
        plat::Fill(plat::Window(), 0, 0, 512, 288, 0x000000);
        if (G.LastDay < G.CurrentDay) {
            StartEnding();
        } else {
            StartDay(G.CurrentDay);
        }
        SetBusyCursor(false);
        G.InputEnabled = 1;
        break;
    case GameOver:
        if (code == plat::vk::Return || code == plat::vk::Space) {
            ContinueGame();
        } else if (code == EscapeKeyCode) {
            SkipCountdown();
        }
        break;
    case MelonGame:
        break;  // the bonus game reads the held-key flags
    case MelonTitle:
        StartMelonGame();
        break;
    case PauseMenu:
        PauseMenuKey(code);
        break;
    case TitleMenu:
        TitleMenuKey(code);
        break;
    default:
        break;  // the shutters, the explosion and the ending take no keys
    }
}

void OnKeyUp(int code) {
    WriteBackAtSceneSwitch writeBack;
    switch (code) {
    case plat::vk::Space: G.SpaceHeld = 0; break;
    case plat::vk::Left: G.LeftHeld = 0; break;
    case plat::vk::Up: G.UpHeld = 0; break;
    case plat::vk::Right: G.RightHeld = 0; break;
    case plat::vk::Down: G.DownHeld = 0; break;
    default: break;
    }
}

void OnCommand(int id) {
    WriteBackAtSceneSwitch writeBack;
    switch (id) {
    case plat::cmd::Escape:
        OnEscape();
        break;
    case plat::cmd::CtrlC:
        if (G.CurrentScene == PauseMenu) FatalShutdown();
        break;
    case plat::cmd::CtrlN:
        G.LastDay = G.CurrentDay;  // this day's tally leads to the ending
        break;
    case plat::cmd::CtrlG:
        G.CockroachOdds = 50;  // until the next day start copies the day file's value back
        break;
    default:
        break;  // Ctrl+M and Ctrl+P do nothing
    }
}

void OnEscape() {
    WriteBackAtSceneSwitch writeBack;
    if (G.CurrentScene == PauseMenu) {
        SetScene(ShopPlay);
        RepaintScene();
    } else if (G.CurrentScene == ShopPlay) {
        ClearPhaseFlags();
        SetScene(PauseMenu);
        G.MenuCursor = 0;
        DrawPauseMenu();
    } else {
        OnKeyDown(EscapeKeyCode);
    }
}

void OnMouseMove(int x, int y) {
    WriteBackAtSceneSwitch writeBack;
    if (G.InputEnabled == 0) return;
    if (G.CurrentScene == TitleMenu && G.TitleTimer > 60 && G.TitleTimer < 500) {
        const int item = ItemAt(y, 228, 20, 3);
        if (item != G.TitleCursor) {
            G.TitleCursor = item;
            if (item != None) PlayEffect(1, "P");
            DrawTitleMenu();
        }
    }
    if (G.CurrentScene == PauseMenu) {
        const int item = ItemAt(y, 84, 28, 5);
        if (item != G.MenuCursor) {
            G.MenuCursor = item;
            if (item != None) PlayEffect(1, "P");
            DrawPauseMenu();
        }
    }
}

void OnLeftButton(int x, int y) {
    WriteBackAtSceneSwitch writeBack;
    if (G.CurrentScene != ShopPlay) {
        OnKeyDown(plat::vk::Return);
        return;
    }
    // A click on a waiting customer shows its order again; every matching customer is affected.
    for (int i = 0; i < seatCount; ++i) {
        CustomerSlotRecord& c = CustomerSlot[i];
        if (c.state == Waiting && x - 31 <= c.x && c.x <= x + 31 && y - 31 <= c.y && c.y <= y + 31) {
            c.state = Ordering;
            c.clock = 0;
        }
    }
}

void OnRightButton(int, int) {
    WriteBackAtSceneSwitch writeBack;
    OnEscape();
}
