#include "platform/office/word_internal.h"

#include "platform/office/docx.h"

namespace office::word {

using namespace detail;

// --- Documents -----------------------------------------------------------------------------

Document::Document() : selection_(*this) {
    model_.ensure_final_paragraph();
    selection_.set_caret(Position{0, -1, -1, 0, 0, false});
}

Document::Document(DocumentModel model, std::string template_path)
    : model_(std::move(model)), template_path_(std::move(template_path)), selection_(*this) {
    model_.ensure_final_paragraph();
    if (std::holds_alternative<Table>(model_.body.front()))
        selection_.set_caret(Position{0, 0, 0, 0, 0, false});
    else
        selection_.set_caret(Position{0, -1, -1, 0, 0, false});
}

void Document::SaveAs(std::string_view filename) {
    if (filename.empty()) fail("SaveAs: 文件名为空");
    const Package pkg = save_docx(model_);
    try {
        pkg.save(std::string(filename));
    } catch (const rt::RuntimeError& e) {
        fail(std::string("SaveAs: ") + e.what());
    }
    saved_as_ = std::string(filename);
}

std::shared_ptr<RangeSpan> Document::make_span(std::uint64_t first, std::uint64_t last) {
    auto span = std::make_shared<RangeSpan>(RangeSpan{first, last});
    std::erase_if(spans_, [](const std::weak_ptr<RangeSpan>& w) { return w.expired(); });
    spans_.push_back(span);
    return span;
}

void Document::paragraph_split(std::uint64_t head, std::uint64_t tail) {
    for (auto& w : spans_)
        if (auto s = w.lock(); s && s->last_id == head) s->last_id = tail;
}

std::size_t Document::block_of(std::uint64_t id) const {
    for (std::size_t i = 0; i < model_.body.size(); ++i)
        if (const auto* p = std::get_if<Paragraph>(&model_.body[i]); p && p->id == id) return i;
    return std::string::npos;
}

Table* Document::table_of(std::uint64_t id) {
    for (Block& b : model_.body) {
        auto* t = std::get_if<Table>(&b);
        if (t != nullptr && !t->rows.empty() && !t->rows.front().cells.empty() &&
            !t->rows.front().cells.front().paragraphs.empty() &&
            t->rows.front().cells.front().paragraphs.front().id == id)
            return t;
    }
    return nullptr;
}

Document& DocumentsCollection::Add() {
    docs_.push_back(std::make_unique<Document>());
    app_->active_ = docs_.back().get();
    return *docs_.back();
}

Document& DocumentsCollection::Add(std::string_view template_path) {
    const std::optional<std::string> found = find_template(template_path);
    if (!found)
        fail("Documents.Add: 找不到模板 '" + std::string(template_path) + "'");
    DocumentModel model;
    try {
        model = load_docx(Package::open(*found));
    } catch (const rt::RuntimeError& e) {
        fail("Documents.Add: 模板不是 Word 文档: " + std::string(e.what()));
    }
    docs_.push_back(std::make_unique<Document>(std::move(model), *found));
    app_->active_ = docs_.back().get();
    return *docs_.back();
}

Document& DocumentsCollection::Item(int index) {
    if (index < 1 || index > Count())
        fail("Documents.Item(" + std::to_string(index) + "): 没有这个文档");
    return *docs_[static_cast<std::size_t>(index - 1)];
}

// --- Application and automation object -----------------------------------------------------

Application::Application()
    : Visible([this](const bool& v) { visible_ = v; }, [this] { return visible_; }),
      documents_(*this) {}

Document& Application::ActiveDocument() {
    if (active_ == nullptr) fail("ActiveDocument: 没有打开的文档");
    return *active_;
}

const std::vector<std::shared_ptr<Application>>& Application::started() {
    return State::current().word_started;
}

std::shared_ptr<Application> Application::start() {
    return start_instance(State::current().word_started);
}

void Application::quit() {
    documents_.docs_.clear();
    active_ = nullptr;
    forget_instance(State::current().word_started, this);
}

}  // namespace office::word
