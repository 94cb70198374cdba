// Accessibility checks with axe-core inside the page under test.
import fs from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const AXE_SOURCE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

/**
 * The axe-core violations inside `selector`, as "rule: target" texts. `runAsync` runs a function in
 * the page with the given arguments and waits for the promise it returns.
 */
export async function axeViolations(runAsync, selector) {
  const result = await runAsync(
    (source, sel) => {
      if (!window.axe) (0, eval)(source);
      return window.axe.run(sel, { resultTypes: ['violations'] }).then((r) =>
        r.violations.flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')}`)));
    },
    AXE_SOURCE,
    selector,
  );
  if (result && result.__error) throw new Error(result.__error);
  return result;
}
