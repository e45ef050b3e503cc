// Windows' clipboard as another Windows program meets it, for the windows.* tests, which run
// it under Wine beside the window:
//
//   windows_clipboard.exe get         prints the clipboard's text (CF_UNICODETEXT) in UTF-8;
//                                     exit status 1 when it holds none
//   windows_clipboard.exe put TEXT    empties the clipboard and puts TEXT on it
//   windows_clipboard.exe hang        takes the clipboard with text promised (delayed
//                                     rendering) that it never gives, prints "ready", and waits
//                                     until it is killed: an owner that does not answer
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

static int Get(void) {
    if (!OpenClipboard(NULL))
        return 2;
    int status = 1;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t* text = data != NULL ? GlobalLock(data) : NULL;
    if (text != NULL) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
        char* utf8 = HeapAlloc(GetProcessHeap(), 0, bytes > 0 ? bytes : 1);
        if (utf8 != NULL && bytes > 0) {
            WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, bytes, NULL, NULL);
            _setmode(1, _O_BINARY);
            fwrite(utf8, 1, strlen(utf8), stdout);
            status = 0;
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    return status;
}

static int Put(const wchar_t* text) {
    const size_t size = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == NULL)
        return 2;
    memcpy(GlobalLock(memory), text, size);
    GlobalUnlock(memory);
    if (!OpenClipboard(NULL))
        return 2;
    EmptyClipboard();
    const int status = SetClipboardData(CF_UNICODETEXT, memory) != NULL ? 0 : 2;
    CloseClipboard();
    return status;
}

static int Hang(void) {
    // A window of its own owns the clipboard; its thread never reads a message, so it never
    // answers WM_RENDERFORMAT.
    HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    if (owner == NULL || !OpenClipboard(owner))
        return 2;
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, NULL);
    CloseClipboard();
    puts("ready");
    fflush(stdout);
    Sleep(INFINITE);
    return 0;
}

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && wcscmp(argv[1], L"get") == 0)
        return Get();
    if (argc == 3 && wcscmp(argv[1], L"put") == 0)
        return Put(argv[2]);
    if (argc == 2 && wcscmp(argv[1], L"hang") == 0)
        return Hang();
    fputs("usage: windows_clipboard.exe get | put TEXT | hang\n", stderr);
    return 2;
}
