// Temporary: the module's edit functions over its whole-text pass, for a
// module that has only sumora_calculate. Goes when the module takes edits.
import {makeWriter} from './sumora-page.js';

export function adaptModule(module, model) {
  if (module._sumora_input_change) return;
  const write = makeWriter(module);
  const writeText = makeWriter(module);
  const writeDecimals = makeWriter(module);
  let input = '';
  let scientific = 0;
  let decimals = '';
  let inputEdit = {from: 0, to: 0, text: '', caret: 0};
  const run = () => module._sumora_calculate(write(input), scientific, writeDecimals(decimals));
  Object.assign(module, {
    _sumora_input_change(from, to, pointer) {
      input = input.slice(0, from) + module.UTF8ToString(pointer) + input.slice(to);
      run();
    },
    _sumora_set_scientific(on) {
      scientific = on;
      run();
    },
    _sumora_set_decimals(pointer) {
      decimals = module.UTF8ToString(pointer);
      run();
    },
    _sumora_scientific: () => scientific,
    _sumora_clear() {
      inputEdit = {from: 0, to: input.length, text: '', caret: 0};
    },
    // The mode goes on with the text: the next input change's edit holds both.
    _sumora_about() {
      scientific = 1;
      inputEdit = {from: 0, to: 0, text: model.about, caret: model.about.length};
    },
    _sumora_input_edit_from: () => inputEdit.from,
    _sumora_input_edit_to: () => inputEdit.to,
    _sumora_input_edit_text: () => writeText(inputEdit.text),
    _sumora_input_caret: () => inputEdit.caret,
  });
}
