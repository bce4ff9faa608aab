// The page's shell over the calculator's module: it wires the controls'
// events to the module's functions and applies what the module answers. No
// caption, text or rule of the calculator is written here.
//
// The two boxes are editor views, which draw only the lines on screen: a key
// costs the same in a box of 100 lines and of 100,000. Each change of the
// input box goes to the module as the replaced range and its text; the
// module answers with the one edit of the result box that follows from it.
import {Annotation, ChangeSet, EditorSelection, EditorState} from '@codemirror/state';
import {EditorView, keymap} from '@codemirror/view';
import {deleteCharBackwardStrict, history, historyKeymap, insertNewline,
        standardKeymap} from '@codemirror/commands';

const $ = (id) => document.getElementById(id);

// Texts go into the module through one reused buffer of its memory (a large
// text would not fit on its stack), encoded by the browser: a UTF-16 unit
// takes at most three bytes of UTF-8, so the buffer always holds the text.
const encoder = new TextEncoder();
function makeWriter(module) {
  let buffer = 0;
  let capacity = 0;
  return (text) => {
    const size = text.length * 3 + 1;
    if (size > capacity) {
      if (buffer) module._free(buffer);
      capacity = Math.max(size, capacity * 2, 4096);
      buffer = module._malloc(capacity);
    }
    // The module's memory may have grown since: its view is taken anew.
    const {written} = encoder.encodeInto(text, module.HEAPU8.subarray(buffer, buffer + size - 1));
    module.HEAPU8[buffer + written] = 0;
    return buffer;
  };
}

function moduleBytes() {
  const text = atob(globalThis.SUMORA_WASM_BASE64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// Home goes to the start of the line as drawn, blanks or not (an editor's
// own stops after a line's leading blanks first).
const lineStart = (extend) => (view) => {
  const {selection} = view.state;
  view.dispatch({
    selection: EditorSelection.create(selection.ranges.map((range) => {
      const start = view.moveToLineBoundary(range, false);
      return extend ? EditorSelection.range(range.anchor, start.head) : start;
    }), selection.mainIndex),
    scrollIntoView: true,
    userEvent: 'select',
  });
  return true;
};

// The keys of a plain text box: Enter breaks the line and Backspace deletes
// one character (an editor's own would copy indentation and delete indent
// units), the moving and selecting keys, select all, undo and redo.
const plainKeys = [
  {key: 'Enter', run: insertNewline, shift: insertNewline},
  {key: 'Backspace', run: deleteCharBackwardStrict, shift: deleteCharBackwardStrict,
   preventDefault: true},
  {key: 'Home', run: lineStart(false), shift: lineStart(true), preventDefault: true},
  ...standardKeymap.filter((binding) => !['Enter', 'Backspace', 'Home'].includes(binding.key)),
];

// Undo takes back a run of typing or a run of deleting, as a text box's
// does: typing and then deleting are two steps.
function plainHistory() {
  const kind = (tr) => (tr.isUserEvent('delete') ? 'delete' : 'type');
  let last = '';
  return [
    history({joinToEvent: (tr, adjacent) => adjacent && kind(tr) === last}),
    EditorView.updateListener.of((update) => {
      for (const tr of update.transactions) if (tr.docChanged) last = kind(tr);
    }),
  ];
}

// A box looks like the window's: plain, no gutter, the page's font, the
// lines wrapped at the box's width, a scroll bar always there.
const boxTheme = EditorView.theme({
  '&': {height: '100%', backgroundColor: 'transparent'},
  '&.cm-focused': {outline: 'none'},
  '.cm-scroller': {
    fontFamily: 'inherit',
    lineHeight: '1.5',
    overflowX: 'hidden',
    overflowY: 'scroll',
  },
  '.cm-content': {padding: '2px 0', caretColor: 'auto'},
  '.cm-line': {padding: '0 4px'},
});

// An editor view in a shadow root of `host`: there its style sheets are
// constructed ones, which the page's security policy allows (a <style>
// element it refuses). The host hands the focus on to the view.
function mountBox(host, extensions) {
  const root = host.attachShadow({mode: 'open', delegatesFocus: true});
  const view = new EditorView({
    state: EditorState.create({extensions: [boxTheme, EditorView.lineWrapping, ...extensions]}),
    parent: root,
    root,
  });
  // Focus that comes by another way than the view (Tab, the host's focus(),
  // which hands it to the view's scrolling frame, the first focusable
  // element in the shadow root) goes to the text, with the view's selection
  // put into the page at once: the view itself does so a moment later, and
  // keys typed in that moment would go nowhere.
  view.contentDOM.addEventListener('focus', () => view.focus());
  view.scrollDOM.addEventListener('focus', (event) => {
    if (event.target === view.scrollDOM) view.focus();
  });
  // Whoever scripts the page (its tests) finds the view on its box.
  host.view = view;
  return view;
}

function boxAttributes(control) {
  const attributes = {'aria-label': control.accessibleName, spellcheck: 'false',
                      autocorrect: 'off', autocapitalize: 'off'};
  if (control.accessibleDescription) {
    attributes['aria-description'] = control.accessibleDescription;
  }
  return attributes;
}

function start(module) {
  const text = (pointer) => module.UTF8ToString(pointer);
  module._sumora_set_languages(makeWriter(module)(navigator.languages.join(',')));
  const model = JSON.parse(text(module._sumora_window()));
  applyWindow(model);
  const writeInput = makeWriter(module);
  const writeDecimals = makeWriter(module);
  const decimals = $('decimals');
  const scientific = $('scientific');
  const outputHost = $('output');

  // The result box: not editable, but it takes the focus, and its text can be
  // selected with the mouse and the keys and copied. (Chromium reads no
  // aria-readonly on editable content, so it is not editable at all.) Only
  // the module's edits change its text.
  const fromModule = Annotation.define();
  const output = mountBox(outputHost, [
    EditorState.readOnly.of(true),
    EditorView.editable.of(false),
    EditorState.transactionFilter.of((tr) =>
      tr.docChanged && !tr.annotation(fromModule) ? [] : tr),
    EditorView.contentAttributes.of({...boxAttributes(model.controls.OutputBox),
                                     tabindex: '0', 'aria-readonly': 'true'}),
    keymap.of(plainKeys.filter((binding) => binding.key !== 'Enter')),
  ]);

  // The edit the module answered last, as a change of the result box.
  const resultChange = (length) => {
    const from = module._sumora_edit_from();
    const to = module._sumora_edit_to();
    const inserted = text(module._sumora_edit_text());
    if (from === to && inserted === '') return null;
    return ChangeSet.of({from, to, insert: inserted}, length);
  };

  // Applies the module's edits of the result box (each relative to the box
  // after the one before) and scrolls the result of the caret's line into
  // view. Inside an animation frame the view measures at once: a scroll
  // requested there would otherwise land a frame later.
  let inFrame = false;
  function applyResults(changes) {
    const caret = input.state.selection.main.head;
    const line = module._sumora_result_line_for_caret(caret);
    const offset = module._sumora_result_line_offset(line);
    output.dispatch({changes, annotations: fromModule.of(true)});
    // A scroll request in the same transaction as the changes would be cut
    // to the length of the text before them (a paste at the end would leave
    // the box where its old end was), so it goes in one of its own.
    output.dispatch({effects: EditorView.scrollIntoView(offset, {y: 'nearest'})});
    if (inFrame) output.measure();
    outputHost.dispatchEvent(new Event('sumora-results'));
  }

  // The input box's changes not yet reported to the module. The first change
  // since the last frame is reported at once; changes that come faster than
  // frames are reported together in the next frame, before it is drawn, so
  // that ten keys at once cost the result box one edit, not ten.
  let pending = null;
  let reportedInFrame = false;
  function report() {
    if (pending === null) return;
    const changes = pending;
    pending = null;
    let results = ChangeSet.empty(output.state.doc.length);
    // A change set's pieces in order, each relative to the text the pieces
    // before it made: its place in the new text, the length it replaced.
    changes.iterChanges((fromA, toA, fromB, toB, inserted) => {
      module._sumora_input_change(fromB, fromB + (toA - fromA),
                                  writeInput(inserted.toString()));
      const change = resultChange(results.newLength);
      if (change) results = results.compose(change);
    });
    applyResults(results);
  }
  function inputChanged(changes) {
    pending = pending === null ? changes : pending.compose(changes);
    if (reportedInFrame) return;
    reportedInFrame = true;
    report();
    requestAnimationFrame(() => {
      reportedInFrame = false;
      inFrame = true;
      report();
      inFrame = false;
    });
  }

  const input = mountBox($('input'), [
    plainHistory(),
    keymap.of([...plainKeys, ...historyKeymap]),
    EditorView.contentAttributes.of(boxAttributes(model.controls.InputBox)),
    EditorView.updateListener.of((update) => {
      if (update.docChanged) inputChanged(update.changes);
    }),
  ]);

  // A change of the mode or the decimals: the module answers with the result
  // box's edit as well, after the input's changes so far.
  function settingChanged(call) {
    report();
    call();
    const change = resultChange(output.state.doc.length);
    applyResults(change ?? ChangeSet.empty(output.state.doc.length));
  }
  const scientificChanged = () =>
    settingChanged(() => module._sumora_set_scientific(scientific.checked ? 1 : 0));
  const decimalsChanged = () =>
    settingChanged(() => module._sumora_set_decimals(writeDecimals(decimals.value)));

  // Clear and About: the module answers with an edit of the input box and
  // the caret's place after it; the edit is reported like any other.
  function editInput(action) {
    report();
    action();
    const from = module._sumora_input_edit_from();
    const to = module._sumora_input_edit_to();
    const inserted = text(module._sumora_input_edit_text());
    input.dispatch({
      changes: {from, to, insert: inserted},
      selection: {anchor: module._sumora_input_caret()},
      scrollIntoView: true,
      userEvent: 'input',
    });
    report();
  }

  scientific.addEventListener('change', scientificChanged);
  decimals.addEventListener('input', decimalsChanged);

  // The decimals box drops the typed characters the window drops; a paste
  // inserts anything, and leaving the box normalises its text.
  decimals.addEventListener('beforeinput', (event) => {
    if (event.inputType !== 'insertText' || event.data === null) return;
    const typed = Array.from(event.data);
    const taken = typed.filter((c) => module._sumora_decimals_takes(c.codePointAt(0)));
    if (taken.length === typed.length) return;
    event.preventDefault();
    if (taken.length > 0) {
      decimals.setRangeText(taken.join(''), decimals.selectionStart,
                            decimals.selectionEnd, 'end');
      decimalsChanged();
    }
  });
  decimals.addEventListener('blur', () => {
    const normal = text(module._sumora_normalize_decimals(writeDecimals(decimals.value)));
    if (normal === decimals.value) return;
    const caret = Math.min(decimals.selectionStart, normal.length);
    decimals.value = normal;
    decimals.setSelectionRange(caret, caret);
    decimalsChanged();
  });

  $('clear').addEventListener('click', () => editInput(() => module._sumora_clear()));
  $('copy').addEventListener('click', () => {
    report();
    const results = text(module._sumora_results());
    if (results === '') return;
    navigator.clipboard.writeText(results).then(
        () => outputHost.dispatchEvent(new Event('sumora-copied')),
        () => {});  // a clipboard that refuses changes nothing
  });
  // About turns the scientific mode on in the module as well; the result
  // box's edit of its report covers the new mode.
  $('about').addEventListener('click', () => {
    editInput(() => module._sumora_about());
    scientific.checked = true;
  });

  $('window').removeAttribute('aria-busy');
  document.documentElement.dataset.ready = 'true';
  input.focus();
}

// Captions, accessible names, fonts and colours, from the window model.
function applyWindow(model) {
  document.documentElement.lang = model.language;
  const root = document.documentElement.style;
  const controls = model.controls;
  root.setProperty('--font-families',
      model.fontFamilies.map((f) => JSON.stringify(f)).concat('sans-serif').join(', '));
  root.setProperty('--font-pixels', controls.MainWindow.fontPixels + 'px');
  root.setProperty('--window-background', controls.MainWindow.background);
  root.setProperty('--text-colour', model.textColour);
  root.setProperty('--input-background', controls.InputBox.background);
  root.setProperty('--output-background', controls.OutputBox.background);
  root.setProperty('--link-colour', model.linkColour);
  root.setProperty('--link-hover-colour', model.linkHoverColour);
  root.setProperty('--link-font-pixels', controls.AboutLink.fontPixels + 'px');
  document.title = model.title;
  for (const element of document.querySelectorAll('[data-role]')) {
    const control = controls[element.dataset.role];
    if (element.matches('h1, button')) element.textContent = control.caption;
    if (element.matches('button') && control.accessibleName !== control.caption) {
      element.setAttribute('aria-label', control.accessibleName);
    }
    if (control.accessibleDescription && !element.matches('.box')) {
      element.setAttribute('aria-description', control.accessibleDescription);
    }
  }
  for (const element of document.querySelectorAll('[data-caption]')) {
    element.textContent = controls[element.dataset.caption].caption;
  }
  $('scientific').title = model.scientificHelp;
  // The controls stand in the window's tab order in the document; the
  // order is noted for whoever checks it.
  $('window').dataset.tabOrder =
      model.tabOrder.filter((name) => document.querySelector(`[data-role="${name}"]`)).join(' ');
  $('decimals').setAttribute('aria-label', controls.DecimalsBox.accessibleName);
}

SumoraModule({wasmBinary: moduleBytes()}).then(start);
