// The help: how to play, in Japanese and then in English. One set of sections makes both the
// plain-text "ReadMe.txt" (wrapped to 40 bytes, what fits a 512-pixel line at 25 pixels) and the
// help page "Kelpo.html" that the game opens from its menus.
//
// In a section, a block that starts with "・" (Japanese) or "* " (English) is an item of a list;
// any other block is a paragraph.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "texts_data.h"

namespace assetgen::texts {
namespace {

// Keeps the how-to-play text as two constant tables, one per language, and turns either of them
// into plain-text lines or HTML. The text writer cuts a block into unbreakable units, fills lines
// up to a fixed width and throws when something cannot fit; the HTML writer escapes the same
// strings and leaves the wrapping to the browser. Both walk the sections in table order and share
// one test for list items, so an edit to a table reaches both outputs. The functions outside the
// unnamed namespaces choose the languages; the tables stay constant, so one call does not affect
// another.
struct KeyRow {
    // Printed in the plain text on a line of its own, without wrapping or a width check, so keep
    // it well under kLineBytes, brackets included.
    const char* keys;
    const char* action;
};

struct Section {
    const char* heading;
    // Neighbouring literals with no comma between them are joined into one block; a comma starts
    // the next. A forgotten comma therefore merges two blocks silently, and an English literal
    // that continues on the next row needs its blank before the closing quote, or two words run
    // together.
    std::vector<const char*> blocks;
    std::vector<KeyRow> keys;  // a table of keys, after the blocks
};

// Filled by position from braces. The fields before `sections` share one type, so swapping two of
// them still compiles and puts text in the wrong place; change both tables together with this
// order.
struct Language {
    // Also becomes the section's id, which the links in HelpPage jump to.
    const char* code;        // the HTML lang attribute
    const char* title;
    const char* keysHeader;  // the two column headings of a key table
    const char* actionHeader;
    // Takes the place of the mark that IsItem strips, so a block written with "* " comes out with
    // "- ".
    const char* itemMark;    // how the plain text marks a list item
    const char* headingMark; // and a heading; "" underlines it with dashes instead
    const char* keyOpen;     // and the brackets around a key's name
    const char* keyClose;
    // As wide as the item mark in both tables, two columns, so further lines start under the
    // item's text. A key's action gets it twice, which leaves 36 of the 40 columns for words.
    const char* hang;        // the indent of an item's further lines, and of a key's action
    std::vector<Section> sections;
};

// One row of the key table refers to the Space key section by its heading, so renaming that
// heading means changing the row too. The vectors are filled while the program starts up; a static
// initialiser in another source file could run earlier and must not call the functions that read
// this table.
const Language kJapanese = {
    "ja",
    "Kelpo　遊び方",
    "キー",
    "はたらき",
    "・",
    "■",
    "［",
    "］",
    "　",
    {
        {"はじめに",
         {"Kelpo は、海辺のラーメン屋「かもめ屋」をひと夏まかされて、八月一日から三十一日までお店を切り盛りするゲームです。"
          "叔父さんが腰をいためたので、きみが代わりにお店に立ちます。",
          "料理長がカウンターに置くどんぶりを受け取り、具をのせて、床の上をすべらせてお客さんのテーブルへ届けます。"
          "八月三十一日までに、売り上げの合計で二十万円を目指しましょう。",
          "ゲームは日本語と英語で遊べます。--lang ja か --lang en をつけて起動すると選べます。つけないときは、"
          "デスクトップの言語（LC_ALL、LC_MESSAGES、LANG）にしたがいます。"},
         {}},
        {"キー操作",
         {"メニューでは、矢印キーかマウスで項目を選び、Enter か Space か左クリックで決めます。"},
         {
             {"← →", "左右に歩く。向いていない方向のキーを押すと、まずその方向へ向きを変える。"},
             {"↑ ↓", "上（カウンターと壁の側）か、下（客席の側）を向く。"},
             {"Space", "その場所に合わせた動作をする（「スペースキーの動作」を参照）。"},
             {"Esc・右クリック", "ゲーム中は、ポーズメニューを開く・閉じる。ほかの画面では、先へ進む。"},
             {"Enter・左クリック", "メニューの項目を決める。画面を先へ進める。"},
             {"Ctrl+N", "今日を最後の日にする。今日の集計のあと、エンディングになる。"},
             {"Ctrl+G", "次の日がはじまるまで、ゴキブリがよく出るようになる。"},
             {"Ctrl+C", "ポーズメニューの中で押すと、ゲームを終わる。"},
             {"F1", "このヘルプを開く。"},
             {"F12", "画面の写真を、ピクチャフォルダに保存する。"},
             {"Alt+Enter・F11", "ウィンドウと全画面を切りかえる。"},
         }},
        {"スペースキーの動作",
         {"・上を向いてカウンターの前：どんぶりを受け取る。カウンターが空なのに注文が残っているときは、料理長を呼ぶ。",
          "・どんぶりを持ち、上を向いて具の台 A・B・C の前：その台の具をのせる。",
          "・どんぶりを持ち、下を向いてテーブルの列の上：押しているあいだパワーがたまり、はなすとどんぶりを投げる。",
          "・下を向いて、それ以外の場所（どんぶりを持っていないときも）：スプレーをまく。",
          "・上を向いて左はしの棚の前：ベルを鳴らす（一日一回）。注文中と待っているお客さんが全員、お代を払わずに帰ってしまい、"
          "おまけに5000円かかる。どうしようもないときの奥の手。"},
         {}},
        {"ラーメンと具",
         {"料理長が置くどんぶりは、具のないラーメンです。壁ぎわの台 A・B・C で、それぞれの具をのせます。",
          "ふつうのお客さんが注文するのは、具がひとつのラーメン（A だけ、B だけ、C だけ）の三種類です。"
          "吹き出しに出た注文と同じものを出しましょう。同じ具を二度のせても変わりませんが、ちがう具を重ねると、"
          "だれも注文しない品になってしまいます。",
          "投げたどんぶりは床の上をまっすぐ下へすべり、パワーがなくなったところで止まります。"
          "お客さんのテーブルの上に止まれば、お客さんが受け取ります。テーブルにぴったり止まると、"
          "お客さんは大よろこびで500円のチップをくれます。",
          "だれも受け取らないどんぶりは、しばらくすると片づけられ、料理長がおこって500円引かれます。"},
         {}},
        {"お客さん",
         {"お客さんは席に着くと、吹き出しで注文を見せます。お代は一杯500円で、帰りにレジで払います。",
          "待たせすぎると、あきらめて帰ってしまいます。待っているお客さんをクリックすると、注文をもう一度見せてくれて、"
          "待つ時間もはじめからになります。",
          "注文とちがう品を出すと、たいていのお客さんはおこって帰ります。",
          "あとから来たお客さんに先に出すと、先に待っていたお客さんがやきもちを焼いて帰ってしまうことがあります。"
          "なるべく来た順に出しましょう。",
          "おこって帰ったお客さんが5人になると、ゲームオーバーです。その日のはじめから続けられますが、"
          "売り上げは0円にもどります。一日を終えるごとに、おこったお客さんの数がひとつ減ります。",
          "お客さんには、のんびり待ってくれる人、せっかちな人、やきもち焼きの人など、いろいろな人がいます。"
          "日がたつにつれて、手ごわいお客さんが増えていきます。",
          "・ばくだん客：注文をせずに、テーブルにばくだんを置いて走り去ります。",
          "・食通：むずかしい注文ばかりします。「具なし」を注文したときだけは、具をのせないどんぶりを出せば、"
          "5000円払ってくれます。それ以外の注文にはこたえられないので、あきらめて帰ってもらいましょう"
          "（おこった数には入りません）。まちがった品を出すと、おこってばくだんを置いていきます。"},
         {}},
        {"ばくだん",
         {"テーブルに置かれたばくだんは、数字が数えあがって、10秒ほどで爆発します。爆発するとゲームオーバーです。",
          "ばくだんの火は、どんぶりで消します。ばくだんのある列から、どんぶりがばくだんの上を通りすぎるくらい強く投げましょう。"
          "ちょうどそこで止まるだけの力では消えません。火を消したどんぶりはなくなります。"},
         {}},
        {"ゴキブリ",
         {"ときどき、ゴキブリが床を左から右へ走りぬけます。右はしから逃げるたびに、料理長がおこって500円引かれ、"
          "ゴキブリはまた左から出てきます。",
          "下を向いてスペースキーを押すと、スプレーがまっすぐ下へ飛びます。ゴキブリの通り道に合わせてまき、やっつけましょう。"
          "スプレーは同時にふたつまで飛ばせます。"},
         {}},
        {"特別なお客さん",
         {"日によっては、その日のお客さんがみんな帰ったあとで、特別なお客さんがやって来ます。",
          "特別なお客さんは、いくつもの品を一品ずつ注文します。注文された順に出してください。"
          "いつまでも待ってくれますが、ちがう品をひとつでも出すと、その場でゲームオーバーです。",
          "食べ終わると、お代をまとめてレジで払ってくれます。"},
         {}},
        {"すいか割り",
         {"特別なお客さんが帰ると（最後の日はのぞく）、ボーナスゲームのすいか割りがあります。",
          "目かくしをした人が、三つのすいかに向かって歩いていきます。ひとりでにふらふらとずれていくので、"
          "← → キーで左右に導きましょう。",
          "すいかの中身は、「３ＵＰ」（おこったお客さんの数が三つ減る）、10000円、はずれのどれかです。"},
         {}},
        {"目標とセーブ",
         {"八月三十一日までの売り上げの合計が二十万円に届くかどうかで、エンディングが変わります。",
          "ポーズメニューの「SAVE DATA」で、今日の日付と売り上げとおこった数を記録できます。"
          "「LOAD DATA」で、記録した日のはじめから続けられます。記録できるのはひとつだけです。",
          "記録したゲームの続きを遊ぶには、プレイ中に Esc でポーズメニューを開いて「LOAD DATA」を選びます。"
          "ゲームを --continue をつけて起動すれば（kelpo --continue）、タイトルを通らずにすぐ続きから始まります。",
          "「INFORMATION(説明)」を選ぶと、この説明が開きます。"},
         {}},
    },
};

// Has the same ten sections in the same order as kJapanese, but no code here compares the two. A
// rule of the game changed in one table has to be changed by hand in the other.
const Language kEnglish = {
    "en",
    "Kelpo: how to play",
    "Keys",
    "What they do",
    "- ",
    "",
    "[",
    "]",
    "  ",
    {
        {"About",
         {"Kelpo is a game of one summer at a seaside noodle shop. Your uncle has hurt his back, so you run his shop, "
          "the Seagull, from August 1 to August 31.",
          "The cook puts plain bowls on the kitchen counter. Take one, add a topping, and slide it down the floor "
          "to the customer's table. Take in 200,000 yen by August 31 to save the shop.",
          "The game speaks English or Japanese: start it with --lang en or --lang ja to choose; without that it "
          "follows the language of your desktop (LC_ALL, LC_MESSAGES or LANG)."},
         {}},
        {"Keys",
         {"In the menus, pick an item with the arrow keys or by pointing with the mouse, then press Enter or Space "
          "or click."},
         {
             {"Left, Right", "Walk left or right. An arrow you do not face first turns you that way."},
             {"Up, Down", "Face up (the counter and the wall) or down (the tables)."},
             {"Space", "Act where you stand (see \"The Space bar\")."},
             {"Esc, right button", "During play, open or close the pause menu. On other screens, skip ahead."},
             {"Enter, left button", "Choose a menu item; skip ahead."},
             {"Ctrl+N", "Make today the last day: the ending follows today's tally."},
             {"Ctrl+G", "The cockroach comes out often, until the next day starts."},
             {"Ctrl+C", "In the pause menu: quit the game."},
             {"F1", "Open this help page."},
             {"F12", "Save a picture of the screen in your pictures folder."},
             {"Alt+Enter, F11", "Switch between a window and the full screen."},
         }},
        {"The Space bar",
         {"* Facing up at the kitchen counter: take a bowl. If the counter is empty while orders are waiting, "
          "call the cook.",
          "* With a bowl, facing up at station A, B or C: add that station's topping.",
          "* With a bowl, facing down above a column of tables: hold to charge the power bar, let go to throw.",
          "* Facing down anywhere else, or without a bowl: spray.",
          "* Facing up at the shelf at the left end, once a day: ring the bell. Every customer who is ordering or "
          "waiting leaves at once without paying, and it costs 5,000 yen. A last resort."},
         {}},
        {"Dishes and toppings",
         {"The cook's bowls are plain noodles. Stations A, B and C on the back wall each add their own topping.",
          "Ordinary customers order one of three dishes with a single topping: A only, B only or C only. Serve "
          "what the balloon shows. The same topping twice changes nothing; a second, different topping makes a "
          "dish nobody orders.",
          "A thrown bowl slides straight down the floor and stops where the power runs out. When it stops on a "
          "customer's table, the customer takes it. Stop it squarely on the table and the customer is delighted "
          "and tips 500 yen.",
          "A bowl nobody takes is cleared away after a moment; the cook grumbles and 500 yen are lost."},
         {}},
        {"Customers",
         {"A seated customer shows the order in a balloon. A bowl costs 500 yen, paid at the register on the way "
          "out.",
          "Kept waiting too long, a customer gives up and leaves. Click a waiting customer to see the order "
          "again; the wait starts over.",
          "Most customers who get the wrong dish leave angry.",
          "Serve a customer who came later first, and one who has waited longer may leave in a fit of jealousy. "
          "Serve them in turn.",
          "Five unhappy customers end the game. You may continue from the start of the same day, but your "
          "takings go back to 0 yen. Every day you finish forgives one unhappy customer.",
          "Some customers wait patiently, some are in a hurry, some are jealous. As the month goes on, they get "
          "harder to please.",
          "* The bomb customer orders nothing: it leaves a bomb on its table and runs off.",
          "* The gourmet orders difficult dishes. Only when it asks for the plain bowl can you serve it: give it "
          "a bowl without any topping and it pays 5,000 yen. Its other orders cannot be made, so let it give up "
          "(that does not count as unhappy). A wrong dish makes it angry, and it leaves a bomb."},
         {}},
        {"Bombs",
         {"A bomb on a table counts up and goes off in about ten seconds, which ends the game.",
          "Put it out with a bowl: throw from its column hard enough that the bowl slides over the bomb and "
          "beyond. A bowl that would just stop there is not enough. The bowl is used up."},
         {}},
        {"The cockroach",
         {"Now and then a cockroach runs across the floor from left to right. Each time it gets away at the "
          "right edge, the cook grumbles and 500 yen are lost, and it comes in again from the left.",
          "Face down and press Space: the spray flies straight down. Time it to meet the cockroach on its way. "
          "Two sprays can be in the air at once."},
         {}},
        {"Special guests",
         {"On some days a special guest comes in after the day's last customer has gone.",
          "The guest orders several dishes, one after another. Serve them in the order given. The guest waits "
          "as long as it takes, but a single wrong dish ends the game at once.",
          "When done, the guest pays the whole bill at the register."},
         {}},
        {"The watermelon game",
         {"After a special guest has left (except on the last day) comes a bonus game: watermelon splitting.",
          "Someone blindfolded walks up toward three watermelons, drifting this way and that; steer them with "
          "the Left and Right arrows.",
          "Each melon holds a prize: 3 UP (three unhappy customers forgiven), 10,000 yen, or nothing."},
         {}},
        {"The target and saving",
         {"Whether your takings reach 200,000 yen by August 31 decides which ending you see.",
          "SAVE DATA in the pause menu records the day, the takings and the unhappy customers. LOAD DATA starts "
          "that day again from its beginning. There is one save.",
          "To go back to the saved game, press Esc during play and choose LOAD DATA in the pause menu, or "
          "start the game with --continue (kelpo --continue) to go straight there without the title.",
          "INFORMATION opens this help."},
         {}},
    },
};

// The limit that Wrap enforces, and the length of the rule under a title. A full-width character
// takes 2 bytes in code page 932 but 3 in UTF-8, so 40 means 20 of them, and a line has to be
// measured with Cp932Width instead of size().
constexpr size_t kLineBytes = 40;

// ---- Plain text --------------------------------------------------------------------------------

// One piece of a text that a line may not be broken inside: a run of ASCII letters and digits
// (a word), a run of blanks, or one Japanese character.
struct Piece {
    std::string text;
    // Set for a run of ' ' alone; a tab, a newline or the full-width blank counts as text.
    bool blank;
};

// Reads the length of a UTF-8 character from its first byte: 0xE3, which begins "あ", gives 3. A
// continuation byte would give 2, so the caller has to stand at the start of a character.
size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    return 2;
}

// Put back together, the pieces give the text unchanged: "Ctrl+N か" is cut into "Ctrl+N", " " and
// "か". No piece is empty, and Wrap relies on that when it calls front() and back().
std::vector<Piece> Pieces(std::string_view text) {
    std::vector<Piece> pieces;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = CodePointLength(c);
        if (c < 0x80) {
            const bool blank = c == ' ';
            n = 0;
            // The byte at i passes both tests, so n ends up at least 1 and the outer loop moves
            // on. Punctuation stays with its word: "bowl," is one piece.
            while (i + n < text.size() && static_cast<unsigned char>(text[i + n]) < 0x80 && (text[i + n] == ' ') == blank) {
                ++n;
            }
            pieces.push_back({std::string(text.substr(i, n)), blank});
        } else {
            // `substr` stops at the end of the text, so a character cut short there gives a
            // shorter piece; i then passes the size and the loop ends.
            pieces.push_back({std::string(text.substr(i, n)), false});
        }
        i += n;
    }
    return pieces;
}

// Japanese line-breaking rules, the few that matter here: these never begin a line...
bool NoLineStart(const std::string& piece) {
    static const std::vector<std::string> marks = {"、", "。", "，", "．", "）", "」", "』", "】", "！", "？",
                                                   "ー", "…", "・", "：", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ",
                                                   "ゃ", "ゅ", "ょ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ",
                                                   "ュ", "ョ", ")", ".", ",", ":", ";", "!", "?"};
    for (const auto& m : marks) {
        // With position 0, `rfind` is a test for a prefix. A Japanese piece is a single character,
        // but an ASCII piece may be a longer run, such as ").", and has to match by its beginning.
        if (piece.rfind(m, 0) == 0) return true;
    }
    return false;
}

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// ...and these never end one.
bool NoLineEnd(const std::string& piece) {
    return piece == "（" || piece == "「" || piece == "『" || piece == "【" || piece == "(";
}

// Wraps one block to lines of at most kLineBytes: `first` goes before the first line, `rest`
// before the others. Breaks go at blanks and between Japanese characters, never inside a word.
std::vector<std::string> Wrap(std::string_view text, const std::string& first, const std::string& rest) {
    // Glue the pieces that must stay together into units; a unit of blanks marks a break.
    std::vector<Piece> units;
    // The vector from Pieces lives until the loop ends, so its strings can be moved into `units`.
    // The conditions of `join` are tried from left to right: the test for an empty `units` has to
    // stay ahead of the calls to back().
    for (Piece& p : Pieces(text)) {
        // An ASCII word stays with the characters it touches ("5000円", "Ctrl+N。").
        const bool join = !units.empty() && !p.blank && !units.back().blank &&
                          (NoLineStart(p.text) || NoLineEnd(units.back().text) || IsAscii(p.text.front()) ||
                           IsAscii(units.back().text.back()));
        // "（LC_ALL、LC_MESSAGES、LANG）" grows into one unit this way, 2+6+2+11+2+4+2 = 29 columns,
        // and moves to the next line as a whole. The "に" after it starts a new unit, because "）"
        // is not ASCII and "に" may begin a line.
        if (join) {
            units.back().text += p.text;
        } else {
            units.push_back(std::move(p));
        }
    }
    std::vector<std::string> lines;
    // The prefix is in the line from the start, so it counts toward the limit.
    std::string line = first;
    // Tells a line with words from one that holds just its prefix. Once true it stays true, since
    // a break puts the next unit on the new line at once.
    bool lineHasText = false;
    bool blankPending = false;
    for (const Piece& u : units) {
        if (u.blank) {
            // A run of blanks is held back as one space until the next unit is placed. Blanks
            // before the first word are ignored, and those after the last word are dropped.
            blankPending = lineHasText;
            continue;
        }
        // With 36 columns filled and a blank held back, a word of 3 gives 40 and stays; a word of
        // 4 gives 41 and goes to the next line.
        const size_t width = Cp932Width(line) + (blankPending ? 1 : 0) + Cp932Width(u.text);
        // Without the test of lineHasText, a first unit that is too wide would push out a line
        // holding the prefix alone. Such a unit is placed anyway and left to the check after the
        // loop.
        if (lineHasText && width > kLineBytes) {
            lines.push_back(line);
            line = rest;
            // The break takes the place of the blank; kept, it would add a space after the prefix
            // of the new line.
            blankPending = false;
        }
        if (blankPending) line += ' ';
        line += u.text;
        lineHasText = true;
        blankPending = false;
    }
    // Text that is empty or all blanks gives no line, not even the prefix.
    if (lineHasText) lines.push_back(line);
    for (const auto& l : lines) {
        // A unit is not cut, so one wider than the room beside its prefix ends up here: over 36
        // columns in a key's action, for example. The exception leaves through the public text
        // functions, so no partial result is returned.
        if (Cp932Width(l) > kLineBytes) throw std::runtime_error("help text cannot be wrapped: " + l);
    }
    return lines;
}

// `body` is set on a match alone, and it is a view into `block`, valid as long as the block's
// characters. Both marks are tried whatever the language.
bool IsItem(std::string_view block, std::string_view& body) {
    for (std::string_view mark : {std::string_view("・"), std::string_view("* ")}) {
        // `substr` shortens to what is there, so an empty block or one shorter than the mark
        // compares unequal instead of throwing.
        if (block.substr(0, mark.size()) == mark) {
            body = block.substr(mark.size());
            return true;
        }
    }
    return false;
}

void AddPlainLanguage(std::vector<std::string>& out, const Language& lang) {
    out.push_back(lang.title);
    out.push_back(std::string(kLineBytes, '='));
    for (const Section& s : lang.sections) {
        out.push_back("");
        if (lang.headingMark[0] != '\0') {
            out.push_back(std::string(lang.headingMark) + s.heading);
        } else {
            // An ASCII heading, for English readers whose editors do not read code page 932.
            out.push_back(s.heading);
            // "About" gets 5 dashes. The count is in bytes, which equals the width for ASCII; a
            // language with Japanese headings needs a headingMark, or the underline would be too
            // long.
            out.push_back(std::string(std::string(s.heading).size(), '-'));
        }
        // A blank line between paragraphs, and around a list; none between the items of a list.
        bool first = true, lastWasItem = false;
        for (std::string_view block : s.blocks) {
            std::string_view body;
            const bool item = IsItem(block, body);
            // After the first block, an item that follows an item is the one case without a blank
            // line: a paragraph and two items give paragraph, blank, item, item.
            if (!first && !(item && lastWasItem)) out.push_back("");
            const auto lines = item ? Wrap(body, lang.itemMark, lang.hang) : Wrap(block, "", "");
            out.insert(out.end(), lines.begin(), lines.end());
            first = false;
            lastWasItem = item;
        }
        // If `first` is still true, the section had no blocks and its keys follow the heading
        // directly.
        if (!s.keys.empty() && !first) out.push_back("");
        for (const KeyRow& k : s.keys) {
            out.push_back(std::string(lang.keyOpen) + k.keys + lang.keyClose);
            const std::string indent = std::string(lang.hang) + lang.hang;
            const auto lines = Wrap(k.action, indent, indent);
            out.insert(out.end(), lines.begin(), lines.end());
        }
    }
}

// ---- HTML --------------------------------------------------------------------------------------

std::string Escape(std::string_view text) {
    // Works in a single pass, so an ampersand it has written is not escaped again. The bytes of
    // Japanese characters match none of the cases and go through unchanged.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Appends one section element; the page around it is up to the caller. `lang.code` goes in without
// escaping, so it has to remain a plain tag like "ja".
void AddHtmlLanguage(std::string& out, const Language& lang) {
    out += "<section lang=\"" + std::string(lang.code) + "\" id=\"" + lang.code + "\">\n";
    out += "<h1>" + Escape(lang.title) + "</h1>\n";
    for (const Section& s : lang.sections) {
        out += "<h2>" + Escape(s.heading) + "</h2>\n";
        // The list is opened and closed where items and paragraphs change over. For a paragraph
        // and two items, the first item opens it, the second changes nothing, and the end of the
        // loop leaves it open.
        bool inList = false;
        for (std::string_view block : s.blocks) {
            std::string_view body;
            const bool item = IsItem(block, body);
            if (item && !inList) out += "<ul>\n";
            if (!item && inList) out += "</ul>\n";
            // Has to come after the two tests above, which compare this block with the one before
            // it.
            inList = item;
            // An item is written from `body`, without its mark, because the browser draws a bullet
            // of its own.
            out += item ? "<li>" + Escape(body) + "</li>\n" : "<p>" + Escape(block) + "</p>\n";
        }
        // Closes a list that ends its section, as in the one about customers; otherwise the table
        // or the next heading would land inside the list.
        if (inList) out += "</ul>\n";
        if (!s.keys.empty()) {
            out += "<table>\n<tr><th>" + Escape(lang.keysHeader) + "</th><th>" + Escape(lang.actionHeader) +
                   "</th></tr>\n";
            for (const KeyRow& k : s.keys) {
                // The class name ties the cell to the td.key style in PageHead, which keeps key
                // names bold and on one line.
                out += "<tr><td class=\"key\">" + Escape(k.keys) + "</td><td>" + Escape(k.action) + "</td></tr>\n";
            }
            out += "</table>\n";
        }
    }
    out += "</section>\n";
}

}  // namespace

// Two empty lines part the languages, against one between sections. The strings carry no line
// ends.
std::vector<std::string> ReadMeLines() {
    std::vector<std::string> lines;
    AddPlainLanguage(lines, kJapanese);
    lines.push_back("");
    lines.push_back("");
    AddPlainLanguage(lines, kEnglish);
    return lines;
}

// Gives the same lines as the English half of ReadMeLines.
std::vector<std::string> EnglishReadMeLines() {
    std::vector<std::string> lines;
    AddPlainLanguage(lines, kEnglish);
    return lines;
}

namespace {
// The page's head up to its <body>, in the language `code`, with its title.
std::string PageHead(const char* code, const char* title) {
    // Leaves the html and body elements open, so the caller has to append their closing tags.
    // `title` is inserted as it is: one with an ampersand or angle brackets would have to arrive
    // already escaped.
    return std::string("<!DOCTYPE html>\n<html lang=\"") + code +
           "\">\n"
           "<head>\n"
           "<meta charset=\"utf-8\">\n"
           "<title>" +
           title +
           "</title>\n"
           "<style>\n"
           "body { font-family: sans-serif; line-height: 1.6; max-width: 46em; margin: 1em auto; padding: 0 1em;"
           " color: #222; background: #fdfaf2; }\n"
           "h1 { border-bottom: 3px solid #28407f; padding-bottom: 0.2em; }\n"
           "h2 { color: #28407f; margin-top: 1.5em; }\n"
           "table { border-collapse: collapse; }\n"
           "th, td { border: 1px solid #999; padding: 0.3em 0.6em; text-align: left; vertical-align: top; }\n"
           "th { background: #e4e8f4; }\n"
           "td.key { white-space: nowrap; font-weight: bold; }\n"
           "nav { text-align: right; }\n"
           "</style>\n"
           "</head>\n"
           "<body>\n";
}
}  // namespace

std::string HelpPage() {
    // The page as a whole is marked as Japanese; the English section overrides that with its own
    // lang attribute. The two links work because AddHtmlLanguage uses the language code as the
    // section's id.
    std::string out = PageHead("ja", "Kelpo 遊び方 / How to play") +
                      "<nav><a href=\"#ja\">日本語</a> | <a href=\"#en\">English</a></nav>\n";
    AddHtmlLanguage(out, kJapanese);
    out += "<hr>\n";
    AddHtmlLanguage(out, kEnglish);
    out += "</body>\n</html>\n";
    return out;
}

std::string EnglishHelpPage() {
    // With one language there is nothing to jump between, so the bar of links is left out; the nav
    // style in the shared head then has no effect.
    std::string out = PageHead("en", "Kelpo: how to play");
    AddHtmlLanguage(out, kEnglish);
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace assetgen::texts
