// Works out a conversation's insights off the page's thread: the page sends the messages in
// slices, then an empty slice to say it is done, and gets the figures back.
import { InsightTally } from './insights';
import type { InsightColumns } from './insightColumns';

let tally = new InsightTally();

self.onmessage = (event: MessageEvent<InsightColumns>) => {
  if (event.data.flags.length > 0) {
    tally.addColumns(event.data);
    return;
  }
  self.postMessage(tally.result());
  tally = new InsightTally();
};
