// Works out a conversation's insights off the page's thread: the page sends the messages in
// slices, then an empty slice to say it is done, and gets the figures back.
import { InsightTally, type InsightMessage } from './insights';

let tally = new InsightTally();

self.onmessage = (event: MessageEvent<InsightMessage[]>) => {
  if (event.data.length > 0) {
    tally.add(event.data);
    return;
  }
  self.postMessage(tally.result());
  tally = new InsightTally();
};
