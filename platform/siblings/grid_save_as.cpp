// Saving a grid through its own save-as in the format its file name's extension names.

#include <array>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/grid/saveas/table_from.h"
#include "platform/runtime/save_failure.h"
#include "platform/runtime/strings.h"
#include "platform/siblings/functions.h"

namespace sib {

namespace {

struct FileType {
    std::string_view key;  // the extension, upper case
    int type;              // the grid's save-as type
};

constexpr std::array<FileType, 5> kTypes{{
    {"TXT", 1},
    {"CSV", 2},
    {"DBF", 7},
    {"WKS", 4},
    {"HTM", 13},
}};

constexpr std::string_view kFilter =
    "文本文件(由tab符分隔列) (*.TXT),*.TXT,文本文件(由逗号符分隔列) (*.CSV),*.CSV,"
    "DBASE格式文件 (*.DBF),*.DBF,LOTUS格式文件 (*.WKS),*.WKS,HTML格式文件 (*.HTM),*.HTM";

}  // namespace

int grid_file_type(std::string_view file_name) {
    const size_t slash = file_name.find_last_of("/\\");
    if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
    const size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos) return 0;
    const std::string_view extension = file_name.substr(dot + 1);
    for (const FileType& t : kTypes) {
        if (rt::iequals(extension, t.key)) return t.type;
    }
    return 0;
}

std::string_view grid_file_filter() {
    return kFilter;
}

bool may_replace_file(Context& ctx, const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    return ctx.services().MessageBox("警告", "文件存在，替换该文件 ？", rt::Icon::Question,
                                     rt::Buttons::YesNo) == 1;
}

std::string not_saved_text(std::string_view reason) {
    std::string text = "文件存储错误 ！";
    if (!reason.empty()) {
        text += '\n';
        text += reason;
    }
    return text;
}

int save_grid_file(Context& ctx, dw::Grid& grid, const GridSave& how) {
    rt::Services& services = ctx.services();
    std::string path, file_name;
    const int chosen = services.GetFileSaveName(how.title, path, file_name, "TXT", kFilter);
    if (chosen != 1) return chosen == 0 ? 0 : -1;
    const int type = grid_file_type(file_name.empty() ? path : file_name);
    if (type == 0) {
        services.MessageBox("警告", "只能存为 TXT、CSV、DBF、WKS 或 HTM 格式的文件 ！",
                            rt::Icon::Exclamation, rt::Buttons::OK);
        return -1;
    }
    if (!may_replace_file(ctx, path)) return 0;
    std::string error;
    bool saved;
    if (type == 1 && how.text) {
        saved = rt::save_file(path, how.text(grid), error);
    } else {
        saved = dw::saveas::SaveAs(grid, path, type, how.headings, error, ctx.today()) == 1;
    }
    if (!saved) {
        services.MessageBox("警告", not_saved_text(error), rt::Icon::Exclamation, rt::Buttons::OK);
        return -1;
    }
    return 1;
}

int dwsavedataall(Context& ctx, dw::Grid& grid, bool headings) {
    return save_grid_file(ctx, grid, {.title = "选择文件", .headings = headings});
}

}  // namespace sib
